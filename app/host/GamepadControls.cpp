/*
 * Turns pad and keyboard input into axis values, focus moves and clicks on keyed UI buttons. The
 * constructor binds the sticks once; FrameStart then moves the focus while the cursor is free and
 * handles the pad's buttons. Two flags kept between frames make a held stick or trigger count as
 * one event. PressFirst's result decides whether a button falls through to another meaning.
 */
#include "app/host/GamepadControls.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/KeyedClickable.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFocus.h"

namespace engine {

namespace {

// A pad flick or key press that moves the focus: the direction pad's and the arrows'.
struct Direction {
    GamepadButton button;
    KeyCode key;
    Vector2 way;
};
constexpr Direction kDirections[] = {
    {GamepadButton::DpadUp, KeyCode::UpArrow, {0.f, 1.f}},
    {GamepadButton::DpadDown, KeyCode::DownArrow, {0.f, -1.f}},
    {GamepadButton::DpadLeft, KeyCode::LeftArrow, {-1.f, 0.f}},
    {GamepadButton::DpadRight, KeyCode::RightArrow, {1.f, 0.f}},
};

// A KeyedClickable is not itself a Component type, so this cross-casts before looking for a
// Selectable. Null from either step makes PressFirst pass over the key.
Selectable* ControlOf(KeyedClickable& clickable) {
    auto* component = dynamic_cast<Component*>(&clickable);
    return component ? component->GetComponent<Selectable>() : nullptr;
}

}  // namespace

GamepadControls::GamepadControls() {
    if (World::current) World::current->Subsystem<UiFocus>();
    Input::BindGamepadAxis("Horizontal", GamepadAxis::LeftX, 1.f);
    Input::BindGamepadAxis("Vertical", GamepadAxis::LeftY, 1.f);
    Input::BindGamepadAxis("Mouse X", GamepadAxis::RightX, kLookRate);
    Input::BindGamepadAxis("Mouse Y", GamepadAxis::RightY, kLookRate);
}

const std::vector<GamepadControls::Action>& GamepadControls::Actions() {
    static const std::vector<Action> actions = {
        {GamepadButton::A, {"interact_clickbutton", "complete_interact_clickbutton", "skipcutscene_clickbutton"}},
        {GamepadButton::B, {"crawl_clickbutton"}},
        {GamepadButton::X, {"hide_clickbutton"}},
        {GamepadButton::Y, {"drop_clickbutton"}},
        {GamepadButton::RightShoulder, {"shoot_clickbutton", "rechargeshoot_clickbutton"}},
        {GamepadButton::LeftShoulder, {"leavecar_clickbutton"}},
    };
    return actions;
}

const std::vector<std::string>& GamepadControls::BackKeys() {
    static const std::vector<std::string> keys = {"pause_continue", "diary_close", "extralife_close"};
    return keys;
}

// Clicks at most one button, so the order of `keys` is their priority. A key is passed over when
// nothing has it, when its clickable has no Selectable, or when UiFocus refuses the control.
bool GamepadControls::PressFirst(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        KeyedClickable* clickable = ScriptedInput::FindClickable(key);
        Selectable* control = clickable ? ControlOf(*clickable) : nullptr;
        if (!control || !UiFocus::CanFocus(*control)) continue;
        clickable->ClickFromScript();
        return true;
    }
    return false;
}

void GamepadControls::FrameStart() {
    // Menus go first: when the direction pad and A go down in one frame, the focus has moved
    // before A presses it.
    if (Cursor::lockState != CursorLockMode::Locked) NavigateMenus();
    PlayButtons();
}

void GamepadControls::NavigateMenus() {
    UiFocus* focus = UiFocus::current();
    if (!focus) return;
    for (const Direction& d : kDirections)
        if (Input::GetGamepadButtonDown(d.button) || Input::GetKeyDown(d.key)) focus->Move(d.way);
    const Vector2 stick = Input::GetGamepadStick(false);
    // A push counts once until the stick drops back under the threshold. At (0.4, 0.4) the length
    // is about 0.57, so the focus moves, and the tie between the axes goes to the vertical one.
    if (stick.magnitude() >= kFlickThreshold) {
        if (!stickFlicked_) {
            // The stronger axis only: a diagonal flick still means one row or one column.
            focus->Move(Mathf::Abs(stick.x) > Mathf::Abs(stick.y) ? Vector2{stick.x, 0.f} : Vector2{0.f, stick.y});
            stickFlicked_ = true;
        }
    } else {
        stickFlicked_ = false;
    }
    if (Input::GetKeyDown(KeyCode::Tab))
        focus->Next(Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift));
    if (Input::GetKeyDown(KeyCode::Return)) focus->Press();
}

void GamepadControls::PlayButtons() {
    if (Input::gamepadCount() == 0) {
        // Clearing the latch makes a trigger already held when a pad comes back count as a new
        // pull.
        triggerHeld_ = false;
        return;
    }
    const bool trigger = Input::GetGamepadAxis(GamepadAxis::RightTrigger) >= 0.5f;
    // Only crossing 0.5 upwards counts: readings of 0.3, 0.6, 0.8, 0.4, 0.7 give a pull at 0.6 and
    // another at 0.7.
    const bool triggerPulled = trigger && !triggerHeld_;
    triggerHeld_ = trigger;
    if (Input::GetGamepadButtonDown(GamepadButton::Start)) {
        Input::FeedKey(KeyCode::Escape, true);
        Input::FeedKey(KeyCode::Escape, false);
    }
    // Returning here keeps a B that closed a window from also reaching its crawl action below;
    // other actions pressed in the same frame are skipped too.
    if (Input::GetGamepadButtonDown(GamepadButton::B) && PressFirst(BackKeys())) return;
    for (const Action& action : Actions()) {
        const bool pressed = Input::GetGamepadButtonDown(action.button) ||
                             (action.button == GamepadButton::RightShoulder && triggerPulled);
        if (!pressed || PressFirst(action.keys)) continue;
        if (action.button != GamepadButton::A || Cursor::lockState == CursorLockMode::Locked) continue;
        // No action for A here: it presses the focused button, or shows where the focus starts.
        UiFocus* focus = UiFocus::current();
        if (focus && !focus->Press()) focus->Next();
    }
}

}  // namespace engine
