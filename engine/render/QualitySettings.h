#pragma once
#include <string>
#include <vector>

namespace engine {

// One graphics level: how many pixels the 3D view draws (the UI always draws at full size), how
// many lights each camera uses, and how many particles a system may show.
struct QualityLevel {
    std::string name;
    float renderScale = 1.f;  // 0.25 .. 1
    int pixelLightCount = 4;  // 0 .. QualitySettings::kMaxLights
    float particleBudget = 1.f;
};

// The graphics levels of content/render/quality.json:
//   { "default": 2, "levels": [ { "name": "Low", "renderScale": 0.5, "pixelLightCount": 1,
//                                 "particleBudget": 0.25 }, ... ] }
// They load on first use; a missing or bad file logs an error and keeps built-in levels
// (Very Low, Low, Medium, High, Ultra) so the game still runs. SetQualityLevel clamps.
class QualitySettings {
public:
    static constexpr size_t kMaxFileBytes = 64 * 1024;  // five levels of four numbers
    static constexpr int kMaxLights = 8;

    static int GetQualityLevel();
    static void SetQualityLevel(int level);
    static const QualityLevel& current();
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();

    static bool LoadFile(const std::string& path);
    static bool LoadText(const std::string& text, const std::string& origin);
    static std::string DefaultPath();  // <content>/render/quality.json
    static void UseBuiltInLevels();    // for tests: the built-in table, at its default level

private:
    static void EnsureLoaded();
    static inline std::vector<QualityLevel> levels_;
    static inline int level_ = 0;
    static inline bool loaded_ = false;
};

}  // namespace engine
