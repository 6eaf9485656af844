#include "src/services/AgePopup.h"

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ScenarioCommands.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/core/GameLinks.h"
#include "src/core/PreferenceKeys.h"
#include "src/services/MediationManager.h"
#include "src/core/UiKeys.h"

using namespace engine;

void AgePopup::Awake() {
    instance = this;
    if (popup && popup->activeSelf()) popup->SetActive(false);
    if (!ageSlider) {
        Log::Error("AgePopup: no age slider");
        return;
    }
    ageSlider->SetValueWithoutNotify(static_cast<float>(startAge));
    OnUpdateAge(static_cast<float>(startAge));
    sliderListener_ = ageSlider->onValueChanged.AddListener([this](float age) { OnUpdateAge(age); });
}

void AgePopup::Start() {
    UiKeys::Register("age_clickagree", this, [this](GameObject*) { ClickAgreeButton(); });
    UiKeys::Register("age_clickuseragreement", this, [this](GameObject*) { ClickUserAgreement(); });
    UiKeys::Register("age_clickprivacy", this, [this](GameObject*) { ClickPrivacy(); });
}

void AgePopup::OnDestroy() {
    UiKeys::UnregisterAll(this);
    if (ageSlider && sliderListener_) ageSlider->onValueChanged.RemoveListener(sliderListener_);
    if (instance == this) instance = nullptr;
}

bool AgePopup::HasAnswered() { return Prefs::GetInt(prefs::kAge, prefs::kDefaultAge) != prefs::kDefaultAge; }

Routine AgePopup::ShowIfNotAnswered() {
    if (HasAnswered()) co_return;
    co_await Show();
}

Routine AgePopup::Show() {
    // A second caller while the question is up waits for the same answer.
    if (!tcs) {
        tcs.emplace();
        Log::Info("AgePopup: asking the player's age");
    }
    Completion<bool> answer = *tcs;  // shares the state: Hide() completes this copy too
    if (popup) popup->SetActive(true);
    co_await answer;
    tcs.reset();
}

void AgePopup::Hide() {
    if (popup) popup->SetActive(false);
    if (tcs) tcs->Set(true);
}

void AgePopup::OnUpdateAge(float age) {
    if (alert) alert->SetActive(false);
    if (ageText) ageText->SetText(FormatAge(age));
}

void AgePopup::ClickAgreeButton() {
    if (!ageSlider) return;
    const float value = ageSlider->value;
    if (value <= static_cast<float>(startAge)) {
        if (alert) alert->SetActive(true);
        Log::Info("AgePopup: refused the age " + FormatAge(value));
        return;
    }
    const int age = RoundAge(value);
    Prefs::SetInt(prefs::kAge, age);
    Log::Info("AgePopup: the player is " + std::to_string(age));
    if (MediationManager::instance) MediationManager::instance->OnClickAgreeAge(age);
    Hide();
}

// The pages open in the system's browser; the question stays up until it is answered.
void AgePopup::ClickUserAgreement() { Application::OpenURL(GameLinks::Get().Url("userAgreement")); }
void AgePopup::ClickPrivacy() { Application::OpenURL(GameLinks::Get().Url("privacy")); }

int AgePopup::RoundAge(float value) {
    if (!std::isfinite(value)) return 0;
    const double v = std::clamp(static_cast<double>(value), -1e9, 1e9);
    const double below = std::floor(v);
    const double fraction = v - below;
    double rounded = fraction < 0.5 ? below : below + 1.0;
    if (fraction == 0.5) rounded = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;  // halves to even
    return static_cast<int>(rounded);
}

std::string AgePopup::FormatAge(float value) {
    if (!std::isfinite(value)) return "0";
    // The shortest text that reads back as the same value (the browser's library has no float
    // to_chars).
    char text[32];
    for (int decimals = 0; decimals <= 6; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

namespace {

// Where a finger presses the age slider for `age`, in screen pixels: along the middle of its track.
std::optional<Vector2> SliderPoint(const Slider& slider, float age) {
    const RectTransform* track = slider.GetComponent<RectTransform>();
    if (!track || Mathf::Approximately(slider.minValue, slider.maxValue)) return std::nullopt;
    const Rect r = track->screenRect();
    const float along = Mathf::Clamp01(Mathf::InverseLerp(slider.minValue, slider.maxValue, age));
    return Vector2(Mathf::Lerp(r.xMin(), r.xMax(), along), r.center().y);
}

}  // namespace

// slide-age FROM TO SECONDS: a finger goes down on the age slider where FROM lies, moves evenly to
// where TO lies over SECONDS and lifts, through the input feed like a player's finger, so whatever
// covers the slider takes the touch instead.
void AgePopup::RegisterScenarioCommands() {
    ScenarioCommands::Register(
        "slide-age", "slide-age FROM TO SECONDS",
        [](const ScenarioArgs& args, std::string& error) -> std::unique_ptr<ScenarioCommand> {
            float from = 0.f, to = 0.f, seconds = 0.f;
            if (args.size() != 3 || !ScenarioCommands::ParseFloat(args[0], -1000.f, 1000.f, from) ||
                !ScenarioCommands::ParseFloat(args[1], -1000.f, 1000.f, to) ||
                !ScenarioCommands::ParseFloat(args[2], 0.f, ScenarioCommands::kMaxSeconds, seconds)) {
                error = "usage: slide-age FROM TO SECONDS (ages from -1000 to 1000, seconds up to an hour)";
                return nullptr;
            }
            return ScriptedInput::StraightStroke(
                [=](std::string& failure) -> std::optional<std::pair<Vector2, Vector2>> {
                    Slider* slider = instance ? instance->ageSlider.get() : nullptr;
                    const auto a = slider ? SliderPoint(*slider, from) : std::nullopt;
                    const auto b = slider ? SliderPoint(*slider, to) : std::nullopt;
                    if (!a || !b || !slider->isActiveAndEnabled()) {
                        failure = "slide-age: no age slider on the screen";
                        return std::nullopt;
                    }
                    return std::make_pair(*a, *b);
                },
                seconds);
        });
}
