/*
 * Loads a settings slider from GameState each time it is enabled, previews the volumes as the
 * finger moves, and writes the setting on release.
 */
#include "src/menus/CustomSlider.h"

#include "engine/audio/AudioManager.h"
#include "src/core/GameState.h"

using namespace engine;

void CustomSlider::Initialize() {
    // Set without notifying, so that loading the stored value does not pass for a change by the
    // player.
    if (GameState::current) SetValueWithoutNotify(GameState::current->GetSettingsValue(sliderType));
}

void CustomSlider::OnEnable() {
    Slider::OnEnable();
    Initialize();
}

void CustomSlider::OnPointerDown(PointerEventData& eventData) {
    Slider::OnPointerDown(eventData);
    // The base handler runs first, so Preview reads the value after it.
    Preview();
}

void CustomSlider::OnDrag(PointerEventData& eventData) {
    Slider::OnDrag(eventData);
    Preview();
}

void CustomSlider::OnPointerUp(PointerEventData& eventData) {
    Slider::OnPointerUp(eventData);
    if (GameState::current) GameState::current->SetSettingsValue(sliderType, value);
}

// Only the volumes are heard before the value is stored.
void CustomSlider::Preview() {
    if (sliderType == SliderType::SOUND) AudioManager::Get().SetMasterVolume(value);
    if (sliderType == SliderType::MUSIC) AudioManager::Get().SetPlaylistMasterVolume(value);
}
