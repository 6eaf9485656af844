#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

// The age question of the first start: a slider, the chosen age as text, an agree button and the
// user agreement and privacy policy links. An accepted answer is kept under the preference "Age",
// and the question never comes back while it is there. Its buttons answer the UI keys
// age_clickagree, age_clickuseragreement and age_clickprivacy.
class AgePopup : public engine::Component {
public:
    static inline AgePopup* instance = nullptr;

    engine::Ref<engine::GameObject> popup;  // scene data: shown while the question waits
    engine::Ref<engine::Slider> ageSlider;  // scene data: range and stepping are the layout's
    engine::Ref<engine::Text> ageText;      // scene data: the slider's value
    engine::Ref<engine::GameObject> alert;  // scene data: shown when the age is refused
    int currentAge = 0;
    int startAge = 1;  // the slider's first value; an accepted age is above it

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows the popup and ends once the player has agreed.
    engine::Routine Show();
    // Show() when no age is stored; ends at once otherwise.
    engine::Routine ShowIfNotAnswered();
    void Hide();

    void OnUpdateAge(float age);
    void ClickAgreeButton();
    void ClickUserAgreement();
    void ClickPrivacy();

    bool isWaiting() const { return tcs.has_value(); }

    // Whether the player has answered (a stored age other than -1).
    static bool HasAnswered();
    // The age kept for a slider value: the nearest whole number, halves to the even one (12.5 is 12,
    // 13.5 is 14).
    static int RoundAge(float value);
    // How the slider's value reads: whole values without decimals ("18"), others in the shortest
    // form that reads back the same ("12.5").
    static std::string FormatAge(float value);

    // The scenario command slide-age, which drags the slider with a finger.
    static void RegisterScenarioCommands();

private:
    std::optional<engine::Completion<bool>> tcs;
    int sliderListener_ = 0;
};
