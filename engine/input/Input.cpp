/*
 * Collects input events from the host and turns them into a steady per-frame picture that game
 * code polls. The Feed methods validate an event and queue it; BeginFrame clears last frame's
 * changes, applies the queue and smooths the key axes; the Get methods only read the result. A
 * key, button or finger can begin or end just once per frame, and an event that would change it
 * again waits for the next frame, so quick taps are not lost. All of it lives in the single State
 * returned by state().
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// One record for every kind of event; each kind uses only some fields. For a pad connection, down
// means connected, and a pad axis carries its value in vector.x.
struct Event {
    enum class Kind { Key, MouseButton, MouseMove, MouseDelta, Scroll, Touch, PadConnection, PadAxis, PadButton } kind;
    int code = 0;  // key, button, finger, pad or pad axis
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vector2 vector;
};

// Per-button flags where held lasts and the other three cover one frame. A press and release
// queued together show as down in one frame and as up in the next, because changed blocks the
// second event.
struct ButtonStates {
    std::vector<bool> held, down, up, changed;
    explicit ButtonStates(int count) : held(count), down(count), up(count), changed(count) {}
    void BeginFrame() {
        std::fill(down.begin(), down.end(), false);
        std::fill(up.begin(), up.end(), false);
        std::fill(changed.begin(), changed.end(), false);
    }
    // False when the button already changed this frame: the event waits for the next one.
    bool Apply(int index, bool pressed) {
        // Tested before the repeat check, so once a button has changed, all its later events wait
        // and keep their order.
        if (changed[index]) return false;
        if (held[index] == pressed) return true;  // a repeat: nothing changes
        held[index] = pressed;
        (pressed ? down : up)[index] = true;
        changed[index] = true;
        return true;
    }
    void Clear() {
        BeginFrame();
        std::fill(held.begin(), held.end(), false);
    }
};

// A smoothed digital axis: a positive and a negative pair of keys.
struct KeyAxis {
    // The order matters: State fills these by position, as D, A, RightArrow, LeftArrow for the
    // horizontal axis.
    KeyCode positive, negative, altPositive, altNegative;
    float value = 0.f;
};

struct State {
    ButtonStates keys{kKeyCodeCount};
    ButtonStates mouseButtons{Input::kMouseButtons};
    Vector2 mousePosition;
    bool mousePositionKnown = false;  // the first move only tells where the pointer is
    Vector2 mouseDelta;
    Vector2 scroll;
    std::vector<Touch> touches;
    std::vector<int> fingersChanged;  // fingers whose touch began or ended this frame
    std::vector<Event> queue;
    KeyAxis horizontal{KeyCode::D, KeyCode::A, KeyCode::RightArrow, KeyCode::LeftArrow};
    KeyAxis vertical{KeyCode::W, KeyCode::S, KeyCode::UpArrow, KeyCode::DownArrow};
    // The transparent std::less<> lets a string_view be looked up without building a string.
    std::set<std::string, std::less<>> warnedAxes;
    std::set<int> pads;  // the connected pads' ids
    // Axes and buttons are shared by all connected pads: their events carry no pad id, so the
    // latest value wins whichever pad sent it.
    std::array<float, kGamepadAxisCount> padAxes{};
    ButtonStates padButtons{kGamepadButtonCount};
    struct Binding {
        std::string axis;
        GamepadAxis source;
        float scale;
    };
    std::vector<Binding> bindings;
    float frameSeconds = 0.f;  // the unscaled length of this frame
};

// Built on first use and not tied to a World, so input carries over from one world to the next
// unless Input::Reset is called.
State& state() {
    static State s;
    return s;
}

// Index 0 is refused as well, so no event or query ever touches that entry.
bool ValidKey(KeyCode key) {
    const int index = static_cast<int>(key);
    return index > 0 && index < kKeyCodeCount;
}

bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }

void Enqueue(const Event& event) {
    // Without a current world the event just stays queued until the next BeginFrame.
    state().queue.push_back(event);
    // Whoever feeds input wants it applied: make sure the world runs the input phase.
    if (World::current) World::current->Subsystem<InputSystem>();
}

// The pointer leads into the touches vector and is good only until a touch is added or removed.
Touch* FindTouch(int fingerId) {
    for (Touch& touch : state().touches)
        if (touch.fingerId == fingerId) return &touch;
    return nullptr;
}

bool FingerChangedThisFrame(int fingerId) {
    const auto& changed = state().fingersChanged;
    return std::find(changed.begin(), changed.end(), fingerId) != changed.end();
}

// False when the finger already began or ended this frame: the event waits for the next one.
bool ApplyTouch(const Event& event) {
    State& s = state();
    // This holds back moves too: a finger that begins and moves within one frame is seen as Began
    // first, and its move is applied in the next frame.
    if (FingerChangedThisFrame(event.code)) return false;
    Touch* touch = FindTouch(event.code);
    const bool ending = event.phase == TouchPhase::Ended || event.phase == TouchPhase::Canceled;
    if (!touch) {
        if (ending) return true;  // never began: nothing to end
        // Any phase other than an ending starts an unknown finger as Began, so a host that reports
        // only a move still gets a proper touch.
        s.touches.push_back({event.code, TouchPhase::Began, event.vector, Vector2::zero(), event.vector});
        s.fingersChanged.push_back(event.code);
        return true;
    }
    // Several moves in one frame add up: from x 10 to 14 and then to 11 leaves a delta of 1.
    touch->deltaPosition += event.vector - touch->position;
    touch->position = event.vector;
    if (ending) {
        touch->phase = event.phase;
        // Marking the finger keeps a new touch with the same id waiting until AgeTouches has
        // removed this one.
        s.fingersChanged.push_back(event.code);
    } else if (touch->deltaPosition != Vector2::zero()) {
        touch->phase = TouchPhase::Moved;
    }
    return true;
}

bool IsTrigger(GamepadAxis axis) { return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger; }

// The last pad gone: what it held goes up (one change per frame, so a button that went down this
// very frame waits for the next), and the sticks rest.
bool ApplyPadConnection(const Event& event) {
    State& s = state();
    if (event.down) {
        s.pads.insert(event.code);
        return true;
    }
    // A pad that was never connected, or is already gone, changes nothing.
    if (!s.pads.count(event.code)) return true;
    // While another pad remains connected, the shared axes and buttons keep their values.
    if (s.pads.size() == 1) {
        // All buttons are checked before one is released, so a postponed disconnection leaves
        // nothing half done.
        for (int i = 0; i < kGamepadButtonCount; ++i)
            if (s.padButtons.held[i] && s.padButtons.changed[i]) return false;
        // The results can be ignored: after the check above, every button still held is free to
        // change.
        for (int i = 0; i < kGamepadButtonCount; ++i) s.padButtons.Apply(i, false);
        s.padAxes.fill(0.f);
    }
    s.pads.erase(event.code);
    return true;
}

// Returns true when the event is used up, even if it had no effect, and false when it must be
// offered again next frame.
bool Apply(const Event& event) {
    State& s = state();
    switch (event.kind) {
        case Event::Kind::Key: return s.keys.Apply(event.code, event.down);
        case Event::Kind::MouseButton: return s.mouseButtons.Apply(event.code, event.down);
        case Event::Kind::MouseMove:
            // Moves accumulate: once the pointer is known to be at x 100, moves to 110 and 115
            // give a delta of 15.
            if (s.mousePositionKnown) s.mouseDelta += event.vector - s.mousePosition;
            s.mousePosition = event.vector;
            s.mousePositionKnown = true;
            return true;
        case Event::Kind::MouseDelta: s.mouseDelta += event.vector; return true;
        case Event::Kind::Scroll: s.scroll += event.vector; return true;
        case Event::Kind::Touch: return ApplyTouch(event);
        case Event::Kind::PadConnection: return ApplyPadConnection(event);
        case Event::Kind::PadAxis:
            // With no pad connected, axis and button events are consumed and dropped.
            if (!s.pads.empty()) s.padAxes[event.code] = event.vector.x;
            return true;
        case Event::Kind::PadButton: return s.pads.empty() || s.padButtons.Apply(event.code, event.down);
    }
    return true;
}

// Fingers lifted last frame leave; the others stand still until an event moves them.
void AgeTouches() {
    auto& touches = state().touches;
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) {
                                     return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                 }),
                  touches.end());
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2::zero();
    }
    state().fingersChanged.clear();
}

void ApplyQueuedEvents() {
    std::vector<Event> waiting;
    std::vector<Event> events;
    // The queue is emptied first so that events can be appended to it during the loop. Press,
    // release and press of one key in a single batch take three frames, one change in each.
    events.swap(state().queue);
    for (const Event& event : events)
        if (!Apply(event)) waiting.push_back(event);
    // Events fed while applying (none today) stay behind those that waited.
    waiting.insert(waiting.end(), state().queue.begin(), state().queue.end());
    state().queue.swap(waiting);
}

float RawValue(const KeyAxis& axis) {
    const bool positive = Input::GetKey(axis.positive) || Input::GetKey(axis.altPositive);
    const bool negative = Input::GetKey(axis.negative) || Input::GetKey(axis.altNegative);
    // Opposite keys cancel out to 0, while two keys of the same side still count as 1.
    return (positive ? 1.f : 0.f) - (negative ? 1.f : 0.f);
}

// Moves the axis at a limited rate toward -1, 0 or 1, with one rate for letting go and another for
// pressing.
void Smooth(KeyAxis& axis, float deltaTime) {
    const float target = RawValue(axis);
    if (target == 0.f) {
        axis.value = Mathf::MoveTowards(axis.value, 0.f, Input::kAxisGravity * deltaTime);
        return;
    }
    // Reversing starts from the centre: at 0.6 with only the opposite key held, the value drops to
    // 0 and heads for -1 from there, without first gliding back.
    if (axis.value != 0.f && Mathf::Sign(axis.value) != Mathf::Sign(target)) axis.value = 0.f;  // snap
    axis.value = Mathf::MoveTowards(axis.value, target, Input::kAxisSensitivity * deltaTime);
}

// Rescales what lies past the dead zone to 0..1.
float PastDeadZone(float magnitude, float deadZone) {
    // Written as a negated comparison so that NaN also gives 0.
    if (!(magnitude > deadZone)) return 0.f;
    // With a dead zone of 0.2, a magnitude of 0.6 gives 0.4 / 0.8 = 0.5. Output thus starts at 0
    // at the edge of the zone instead of jumping.
    return Mathf::Min(1.f, (magnitude - deadZone) / (1.f - deadZone));
}

// The dead zone applies to the length of the stick vector, not to x and y separately, so the
// direction is kept. A raw (1, 1) has length 1.41, is limited to 1 and comes out as about (0.71,
// 0.71).
Vector2 Stick(bool right) {
    const State& s = state();
    const Vector2 raw{s.padAxes[static_cast<int>(right ? GamepadAxis::RightX : GamepadAxis::LeftX)],
                      s.padAxes[static_cast<int>(right ? GamepadAxis::RightY : GamepadAxis::LeftY)]};
    const float magnitude = raw.magnitude();
    const float scaled = PastDeadZone(magnitude, Input::kStickDeadZone);
    // A scaled value above 0 implies a nonzero magnitude, which keeps a resting stick from
    // dividing by zero.
    return scaled > 0.f ? raw * (scaled / magnitude) : Vector2::zero();
}

float PadAxis(GamepadAxis axis) {
    if (IsTrigger(axis)) return PastDeadZone(state().padAxes[static_cast<int>(axis)], Input::kTriggerDeadZone);
    // One stick axis still needs the whole stick: a slight y passes when x has already pushed the
    // stick out of its dead zone.
    const Vector2 stick = Stick(axis == GamepadAxis::RightX || axis == GamepadAxis::RightY);
    return axis == GamepadAxis::LeftX || axis == GamepadAxis::RightX ? stick.x : stick.y;
}

// The keys' value of a key axis, or the bound pad's when it is pushed further.
float WithPad(std::string_view name, float keys) {
    float value = keys;
    for (const auto& binding : state().bindings) {
        if (binding.axis != name) continue;
        const float pad = PadAxis(binding.source) * binding.scale;
        // The strongest source wins and nothing is summed, so keys and pad together stay within
        // the larger of the two. On a tie the keys keep the value.
        if (Mathf::Abs(pad) > Mathf::Abs(value)) value = pad;
    }
    return value;
}

// What bound pad axes add to a mouse axis this frame.
float PadRate(std::string_view name) {
    float value = 0.f;
    for (const auto& binding : state().bindings)
        if (binding.axis == name) value += PadAxis(binding.source) * binding.scale * state().frameSeconds;
    return value;
}

KeyAxis* FindKeyAxis(std::string_view name) {
    if (name == "Horizontal") return &state().horizontal;
    if (name == "Vertical") return &state().vertical;
    return nullptr;
}

// Returns false and leaves out untouched for a name that is not a mouse axis, which callers then
// pass to UnknownAxis.
bool MouseAxis(std::string_view name, float& out) {
    const State& s = state();
    if (name == "Mouse X") out = s.mouseDelta.x * Input::kMouseAxisPerPixel;
    else if (name == "Mouse Y") out = s.mouseDelta.y * Input::kMouseAxisPerPixel;
    else if (name == "Mouse ScrollWheel") out = s.scroll.y * Input::kMouseAxisPerPixel;
    else return false;
    // Added after the pixel factor, so a binding's scale is in axis units per second, not in
    // pixels.
    out += PadRate(name);
    return true;
}

float UnknownAxis(std::string_view name) {
    auto& warned = state().warnedAxes;
    // Axes are usually polled every frame, so each unknown name is logged once until Reset clears
    // the set.
    if (warned.find(name) == warned.end()) {
        warned.emplace(name);
        Log::Warning("Unknown input axis: " + std::string(name));
    }
    return 0.f;
}

}  // namespace

const char* ToString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "Began";
}

// The validity test comes first because the vector is indexed without a bounds check. The down and
// up variants hold only until the next BeginFrame.
bool Input::GetKey(KeyCode key) { return ValidKey(key) && state().keys.held[static_cast<int>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && state().keys.down[static_cast<int>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && state().keys.up[static_cast<int>(key)]; }

// Looks at keys only; mouse and gamepad buttons don't count.
bool Input::anyKey() {
    const auto& held = state().keys.held;
    return std::find(held.begin(), held.end(), true) != held.end();
}

bool Input::anyKeyDown() {
    const auto& down = state().keys.down;
    return std::find(down.begin(), down.end(), true) != down.end();
}

bool Input::GetMouseButton(int button) { return ValidButton(button) && state().mouseButtons.held[button]; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && state().mouseButtons.down[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && state().mouseButtons.up[button]; }
Vector2 Input::mousePosition() { return state().mousePosition; }
Vector2 Input::mousePositionDelta() { return state().mouseDelta; }
Vector2 Input::mouseScrollDelta() { return state().scroll; }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }

// Returns a copy, so the caller may keep it across frames. A bad index logs an error and gives a
// default Touch.
Touch Input::GetTouch(int index) {
    const auto& touches = state().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error("Input::GetTouch: no touch at index " + std::to_string(index));
        return {};
    }
    return touches[index];
}

// This is the live list, which BeginFrame and Reset modify; copy it to keep it longer.
const std::vector<Touch>& Input::touches() { return state().touches; }

float Input::GetAxis(std::string_view name) {
    if (const KeyAxis* axis = FindKeyAxis(name)) return WithPad(name, axis->value);
    float value = 0.f;
    return MouseAxis(name, value) ? value : UnknownAxis(name);
}

// Differs from GetAxis only for the key axes, where it skips the smoothing; mouse axes and bound
// pads read the same in both.
float Input::GetAxisRaw(std::string_view name) {
    if (const KeyAxis* axis = FindKeyAxis(name)) return WithPad(name, RawValue(*axis));
    float value = 0.f;
    return MouseAxis(name, value) ? value : UnknownAxis(name);
}

// Clears only the smoothed values. Keys still held push the axes up again from 0 at the next
// BeginFrame, and GetAxisRaw doesn't notice.
void Input::ResetInputAxes() {
    state().horizontal.value = 0.f;
    state().vertical.value = 0.f;
}

void Input::FeedKey(KeyCode key, bool down) {
    // Bad codes must be stopped here, since Apply uses the code as an index without checking it.
    if (!ValidKey(key)) return;
    Enqueue({Event::Kind::Key, static_cast<int>(key), down, TouchPhase::Began, {}});
}

void Input::FeedMouseButton(int button, bool down) {
    if (!ValidButton(button)) return;
    Enqueue({Event::Kind::MouseButton, button, down, TouchPhase::Began, {}});
}

void Input::FeedMouseMove(Vector2 position) { Enqueue({Event::Kind::MouseMove, 0, false, TouchPhase::Began, position}); }
// Adds to the delta without moving mousePosition, unlike FeedMouseMove, which gives an absolute
// position.
void Input::FeedMouseDelta(Vector2 delta) { Enqueue({Event::Kind::MouseDelta, 0, false, TouchPhase::Began, delta}); }
void Input::FeedMouseScroll(Vector2 notches) { Enqueue({Event::Kind::Scroll, 0, false, TouchPhase::Began, notches}); }

void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
    // Any finger id will do, as touches are found by search and the id is never an index.
    Enqueue({Event::Kind::Touch, fingerId, false, phase, position});
}

int Input::gamepadCount() { return static_cast<int>(state().pads.size()); }
float Input::GetGamepadAxis(GamepadAxis axis) {
    const int i = static_cast<int>(axis);
    return i >= 0 && i < kGamepadAxisCount ? PadAxis(axis) : 0.f;
}
Vector2 Input::GetGamepadStick(bool right) { return Stick(right); }

namespace {
bool ValidPadButton(GamepadButton button) {
    const int i = static_cast<int>(button);
    return i >= 0 && i < kGamepadButtonCount;
}
}  // namespace

bool Input::GetGamepadButton(GamepadButton b) { return ValidPadButton(b) && state().padButtons.held[static_cast<int>(b)]; }
bool Input::GetGamepadButtonDown(GamepadButton b) {
    return ValidPadButton(b) && state().padButtons.down[static_cast<int>(b)];
}
bool Input::GetGamepadButtonUp(GamepadButton b) { return ValidPadButton(b) && state().padButtons.up[static_cast<int>(b)]; }

bool Input::BindGamepadAxis(std::string_view axisName, GamepadAxis source, float scale) {
    // The names GetAxis can serve; a binding to another name would never be read.
    const bool known = FindKeyAxis(axisName) || axisName == "Mouse X" || axisName == "Mouse Y" ||
                       axisName == "Mouse ScrollWheel";
    const int i = static_cast<int>(source);
    if (!known || i < 0 || i >= kGamepadAxisCount || !std::isfinite(scale)) {
        Log::Error("Input::BindGamepadAxis: cannot bind '" + std::string(axisName) + "' to " + ToString(source));
        return false;
    }
    // Bindings pile up: binding the same source to "Mouse X" twice doubles its speed, while a
    // duplicate on a key axis has no effect.
    state().bindings.push_back({std::string(axisName), source, scale});
    return true;
}

void Input::ClearGamepadBindings() { state().bindings.clear(); }

void Input::FeedGamepadConnection(int padId, bool connected) {
    Enqueue({Event::Kind::PadConnection, padId, connected, TouchPhase::Began, {}});
}

void Input::FeedGamepadAxis(GamepadAxis axis, float value) {
    const int i = static_cast<int>(axis);
    // Non-finite values are rejected before the clamp, which could not be relied on to remove a
    // NaN.
    if (i < 0 || i >= kGamepadAxisCount || !std::isfinite(value)) return;
    value = IsTrigger(axis) ? Mathf::Clamp(value, 0.f, 1.f) : Mathf::Clamp(value, -1.f, 1.f);
    Enqueue({Event::Kind::PadAxis, i, false, TouchPhase::Began, {value, 0.f}});
}

void Input::FeedGamepadButton(GamepadButton button, bool down) {
    if (!ValidPadButton(button)) return;
    Enqueue({Event::Kind::PadButton, static_cast<int>(button), down, TouchPhase::Began, {}});
}

// The order matters: one-frame flags and deltas are cleared before the queue refills them, and
// smoothing comes last so the axes react to this frame's keys.
void Input::BeginFrame(float deltaTime) {
    State& s = state();
    s.frameSeconds = deltaTime;
    s.padButtons.BeginFrame();
    s.keys.BeginFrame();
    s.mouseButtons.BeginFrame();
    s.mouseDelta = Vector2::zero();
    s.scroll = Vector2::zero();
    AgeTouches();
    ApplyQueuedEvents();
    Smooth(s.horizontal, deltaTime);
    Smooth(s.vertical, deltaTime);
}

// Returns everything to its starting state, bindings and cursor included. Connected pads are
// forgotten too, so a host has to feed their connection again before their axes and buttons count.
void Input::Reset() {
    State& s = state();
    s.keys.Clear();
    s.mouseButtons.Clear();
    s.mousePosition = s.mouseDelta = s.scroll = Vector2::zero();
    s.mousePositionKnown = false;
    s.touches.clear();
    s.fingersChanged.clear();
    s.queue.clear();
    ResetInputAxes();
    s.warnedAxes.clear();
    s.pads.clear();
    s.padAxes.fill(0.f);
    s.padButtons.Clear();
    s.bindings.clear();
    s.frameSeconds = 0.f;
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
}

}  // namespace engine
