#pragma once

// Every key the game keeps in the preference store, with its default when absent.
namespace prefs {

inline constexpr const char* kSelectedGameMode = "selected_gamemode";     // int, 1 (NORMAL)
inline constexpr const char* kSelectedHintType = "selected_hinttype";     // int, 1 (PUZLE)
inline constexpr const char* kTutorialEnabled = "tutorial_enabled";       // int 0/1, 1
inline constexpr const char* kTutorialCompleted = "tutorial_completed";   // int, 0
inline constexpr const char* kBloodEnabled = "blood_enabled";             // int 0/1, 1
inline constexpr const char* kLightEffectsEnabled = "lighteffects_enabled";  // int 0/1, 0
inline constexpr const char* kGraphicsQuality = "graphics_quality";       // int, 2
inline constexpr const char* kLanguage = "language";                      // int code; absent: from the system
inline constexpr const char* kMusicVolume = "music_volume";               // float, 0.5
inline constexpr const char* kSoundVolume = "sound_volume";               // float, 0.5
inline constexpr const char* kSensibility = "sensibility";                // float, 15
inline constexpr const char* kTransparency = "transparency";              // float, 0
inline constexpr const char* kJoystick = "joystick";                      // float, 0.75
inline constexpr const char* kGameCompleted = "game_completed";           // int, 0
inline constexpr const char* kRateGame = "rategame";                      // int, 0
inline constexpr const char* kRecurrentUser = "RecurrentUser";            // int, 0
inline constexpr const char* kAge = "Age";                                // int, -1
inline constexpr const char* kHintsData = "hints_data";                   // string, absent

inline constexpr int kDefaultGameMode = 1;
inline constexpr int kDefaultHintType = 1;
inline constexpr int kDefaultTutorialEnabled = 1;
inline constexpr int kDefaultBloodEnabled = 1;
inline constexpr int kDefaultLightEffectsEnabled = 0;
inline constexpr int kDefaultGraphicsQuality = 2;
inline constexpr float kDefaultMusicVolume = 0.5f;
inline constexpr float kDefaultSoundVolume = 0.5f;
inline constexpr float kDefaultSensibility = 15.f;
inline constexpr float kDefaultTransparency = 0.f;
inline constexpr float kDefaultJoystick = 0.75f;
inline constexpr int kDefaultAge = -1;

}  // namespace prefs
