/*
 * Turns scenario script lines into synthetic touches and key presses, and reports where controls
 * are drawn. The factories check their arguments while a command is built and return null with an
 * error text on bad input; looking for a control waits until the command's frame 0. The steps they
 * return are small state machines driven by the frame number: they feed Input at most one event
 * per frame and report Done a frame after the last one. click and drag first ask the event system
 * what a finger would hit, while press-key calls the control itself. RegisterCommands ties the
 * names to the factories.
 */
#include "engine/ui/ScriptedInput.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "engine/core/Probes.h"
#include "engine/core/ScenarioCommands.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeyedClickable.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {

namespace {

// A joystick is held at most this many radii off its centre (the knob stops at the rim anyway), and a
// drag moves at most this many pixels each way.
constexpr float kMaxDeflection = 4.f;
// Decimal prints this limit with %g, whose six significant digits just hold 100000; a limit of
// 1000000 would read 1e+06 in the error text.
constexpr float kMaxDragPixels = 100000.f;

// Hands out 1000, 1001, 1002 and so on. The counter lives as long as the program and is not reset
// between commands, so a new stroke cannot be taken for the continuation of an earlier one.
int NextFinger() {
    static int next = ScriptedInput::kFirstScriptFinger;
    return next++;
}

// Read at the moment of the call: a caller that keeps the result does not follow a later change of
// the screen size.
Vector2 ScreenSize() { return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}; }

// One number of a command line and the range it must lie in.
struct NumberArg {
    // Only the pointer is kept, so the text must outlive the ParseNumbers call, as a string
    // literal does.
    const char* name;
    // Both ends are allowed values: tap accepts exactly 0 and exactly 1.
    float min, max;
};

// %g drops trailing zeros, so a limit reads 1 and not 1.000000.
std::string Decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Fills `out` in the order of `numbers`, so the caller's array needs room for as many floats as
// there are ranges. It stops at the first bad argument and leaves the earlier values written, so
// `out` is complete only after a true result. `tap 1.5 0.5` stops at X with "X = 1.5 is out of
// range: 0 to 1 (usage: tap X Y)".
bool ParseNumbers(const ScenarioArgs& args, float* out, std::initializer_list<NumberArg> numbers, std::string& error,
                  const char* usage) {
    // Comparing the counts first keeps args[i] in the loop within the arguments given.
    if (args.size() != numbers.size()) {
        error = std::string("usage: ") + usage;
        return false;
    }
    size_t i = 0;
    for (const NumberArg& number : numbers) {
        float value = 0.f;
        if (!ScenarioCommands::ParseFloat(args[i], value)) {
            error = "'" + args[i] + "' is not a number (plain decimals only; usage: " + usage + ")";
            return false;
        }
        if (value < number.min || value > number.max) {
            error = std::string(number.name) + " = " + args[i] + " is out of range: " + Decimal(number.min) + " to " +
                    Decimal(number.max) + " (usage: " + usage + ")";
            return false;
        }
        out[i++] = value;
    }
    return true;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. The casts are needed because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A finger that goes down, follows `path` (one point per frame after the first) and lifts.
// Frame 0 presses at `start`; frame i moves to path[i - 1]; the frame after the path lifts.
std::unique_ptr<ScenarioCommand> FingerStroke(Vector2 start, std::vector<Vector2> path) {
    // Taken once, when the stroke is built, so its press, moves and lift all carry the same id.
    const int finger = NextFinger();
    // The closure holds copies of the points and no progress of its own; everything follows from
    // frame.frame. With two path points the finger goes down in frame 0, moves in 1 and 2, lifts
    // in 3, and frame 4 reports Done. With an empty path it lifts in frame 1 at `start`.
    return ScenarioCommands::MakeStep([=](ScenarioFrame& frame) {
        const int i = frame.frame;
        const int count = static_cast<int>(path.size());
        if (i == 0) Input::FeedTouch(finger, TouchPhase::Began, start);
        else if (i <= count) Input::FeedTouch(finger, TouchPhase::Moved, path[i - 1]);
        else if (i == count + 1) Input::FeedTouch(finger, TouchPhase::Ended, count ? path.back() : start);
        else return CommandStatus::Done;
        // The lifting frame still counts as running, so it passes with the release in the feed
        // before the command ends.
        return CommandStatus::Running;
    });
}

}  // namespace

// Wraps a FingerStroke that cannot be built yet, because the end points and the frame time are
// known only once the command runs. Frame 0 builds it, and from then on each frame is passed
// through to it.
std::unique_ptr<ScenarioCommand> ScriptedInput::StraightStroke(StrokeEnds where, float seconds) {
    // The lambda is mutable so that frame 0 can store the stroke for later frames. A shared_ptr
    // keeps the closure copyable, which a unique_ptr would not.
    return ScenarioCommands::MakeStep([=, stroke = std::shared_ptr<ScenarioCommand>()](ScenarioFrame& frame) mutable {
        if (frame.frame == 0) {
            // `where` writes its reason straight into frame.error, so a failure needs no further
            // text here.
            const auto ends = where(frame.error);
            if (!ends) return CommandStatus::Failed;
            // At least one step, so that even a stroke of 0 seconds visits its end point before
            // lifting, and the division by `steps` below is valid.
            const int steps = std::max(1, ScenarioCommands::FramesFor(seconds, frame.deltaTime));
            std::vector<Vector2> path;
            for (int s = 1; s <= steps; ++s)
                path.push_back(Vector2::Lerp(ends->first, ends->second, static_cast<float>(s) / steps));
            // The path leaves out the start point, which the press itself covers. With 4 steps
            // over 200 pixels the moves land at 50, 100, 150 and 200, the last one on the end
            // point.
            stroke = FingerStroke(ends->first, std::move(path));
        }
        // Runs in frame 0 too, with the same frame data, so the finger goes down in the very frame
        // that found the points.
        return stroke->Tick(frame);
    });
}

namespace {

// The finger's point is worked out while the command is built, from the screen size at that time.
// On a 1920 by 1080 screen `tap 0.5 0.25` presses at (960, 270).
std::unique_ptr<ScenarioCommand> MakeTap(const ScenarioArgs& args, std::string& error) {
    float xy[2];
    if (!ParseNumbers(args, xy, {{"X", 0.f, 1.f}, {"Y", 0.f, 1.f}}, error, "tap X Y")) return nullptr;
    return FingerStroke(Vector2::Scale({xy[0], xy[1]}, ScreenSize()), {});
}

// Checks the numbers at once but leaves the pixel target to frame 0, since it depends on where the
// joystick is drawn and at what scale.
std::unique_ptr<ScenarioCommand> MakeJoystick(const ScenarioArgs& args, std::string& error) {
    float v[3];
    if (!ParseNumbers(args, v,
                      {{"X", -kMaxDeflection, kMaxDeflection},
                       {"Y", -kMaxDeflection, kMaxDeflection},
                       {"SECONDS", 0.f, ScenarioCommands::kMaxSeconds}},
                      error, "joystick X Y SECONDS"))
        return nullptr;
    const Vector2 deflection{v[0], v[1]};
    const float seconds = v[2];
    // The joystick is looked for when the command is reached: the HUD may appear just before.
    struct Hold {
        // Filled in frame 0 and read by the later frames; -1 stands until a finger is taken.
        int finger = -1;
        int frames = 0;
        // In screen pixels, like the points fed to Input.
        Vector2 target;
    };
    Hold hold;
    // Copies `hold` into the closure; mutable lets frame 0 fill that copy and later frames find it
    // again.
    return ScenarioCommands::MakeStep([=](ScenarioFrame& frame) mutable {
        const int i = frame.frame;
        if (i == 0) {
            VirtualJoystick* joystick = ScriptedInput::ActiveJoystick();
            // A missing joystick and a joystick without a rectangle end in the same failure, since
            // the target cannot be computed without the rectangle's scale.
            const RectTransform* rt = joystick ? joystick->GetComponent<RectTransform>() : nullptr;
            if (!rt) {
                frame.error = "joystick: no active joystick on screen";
                return CommandStatus::Failed;
            }
            const Vector2 centre = joystick->screenCentre();
            const Vector2 pixelsPerUnit = rt->pixelsPerUnit();
            hold.finger = NextFinger();
            hold.frames = ScenarioCommands::FramesFor(seconds, frame.deltaTime);
            // The radius is in the joystick's own units, so it is scaled to pixels on each axis. A
            // deflection of (1, 0) with radius 50 at 2 pixels per unit puts the target 100 pixels
            // right of the centre.
            hold.target = centre + Vector2::Scale(deflection * joystick->radius(), pixelsPerUnit);
            // Pressed at the centre and moved only in the next frame, so the joystick sees a press
            // followed by a deflection.
            Input::FeedTouch(hold.finger, TouchPhase::Began, centre);
        } else if (i == 1) {
            // With no frames to hold, the finger lifts here, and the lift itself carries the
            // target point. With 3 frames it moves in frame 1, rests in 2 and 3 and lifts in 4.
            Input::FeedTouch(hold.finger, hold.frames > 0 ? TouchPhase::Moved : TouchPhase::Ended, hold.target);
        } else if (i <= hold.frames) {
            // Held still: the knob stays where the finger is.
        } else if (i == hold.frames + 1) {
            Input::FeedTouch(hold.finger, TouchPhase::Ended, hold.target);
        } else {
            // For a hold of 0 frames this is reached in frame 2, because the two branches above
            // match only from frame 2 up to the hold's length and frame 1 has already been used.
            return CommandStatus::Done;
        }
        return CommandStatus::Running;
    });
}

std::unique_ptr<ScenarioCommand> MakeDrag(const ScenarioArgs& args, std::string& error) {
    float v[3];
    if (!ParseNumbers(args, v,
                      {{"DX", -kMaxDragPixels, kMaxDragPixels},
                       {"DY", -kMaxDragPixels, kMaxDragPixels},
                       {"SECONDS", 0.f, ScenarioCommands::kMaxSeconds}},
                      error, "drag DX DY SECONDS"))
        return nullptr;
    const Vector2 total{v[0], v[1]};
    const float seconds = v[2];
    // The start is chosen when the stroke begins, so a look zone that appears after the script was
    // read is still found.
    return ScriptedInput::StraightStroke(
        [=](std::string& error) -> std::optional<std::pair<Vector2, Vector2>> {
            std::string problem;
            const std::optional<Vector2> start = ScriptedInput::DragStart(problem);
            if (!start) {
                error = "drag: " + problem;
                return std::nullopt;
            }
            // The end is not kept to the screen: a long drag may carry the finger past its edge.
            return std::make_pair(*start, *start + total);
        },
        seconds);
}

// `key NAME` taps a key for one frame; `key NAME SECONDS` holds it down that long (walking with WASD).
std::unique_ptr<ScenarioCommand> MakeKey(const ScenarioArgs& args, std::string& error) {
    if (args.size() < 1 || args.size() > 2) {
        error = "usage: key NAME [SECONDS]";
        return nullptr;
    }
    // The name is resolved while the command is built, so a misspelt key is reported before
    // anything is pressed.
    const std::optional<KeyCode> key = ParseKeyCode(args[0]);
    if (!key) {
        error = "key: unknown key name '" + args[0] + "'";
        return nullptr;
    }
    float seconds = 0.f;
    if (args.size() == 2) {
        float v[1];
        // ParseNumbers expects as many arguments as ranges, so it gets a copy of the list without
        // the key name.
        ScenarioArgs secondsArg = args;
        secondsArg.args.erase(secondsArg.args.begin());
        if (!ParseNumbers(secondsArg, v,
                          {{"SECONDS", 0.f, ScenarioCommands::kMaxSeconds}}, error, "key NAME [SECONDS]"))
            return nullptr;
        seconds = v[0];
    }
    const KeyCode code = *key;
    int heldFrames = 1;
    // The key goes down in frame 0 and up in frame heldFrames, and the frame after that reports
    // Done. A plain `key NAME` has 0 seconds, so it is down at 0, up at 1 and done at 2.
    return ScenarioCommands::MakeStep([code, seconds, heldFrames](ScenarioFrame& frame) mutable {
        if (frame.frame == 0) {
            // Must be at least 1: frame 0 always takes the press branch, so with 0 the release
            // branch would never match and the key would stay down.
            heldFrames = std::max(1, ScenarioCommands::FramesFor(seconds, frame.deltaTime));
            Input::FeedKey(code, true);
        } else if (frame.frame == heldFrames) {
            Input::FeedKey(code, false);
        } else if (frame.frame > heldFrames) {
            return CommandStatus::Done;
        }
        return CommandStatus::Running;
    });
}

// Casts sideways from the click interface to the component that implements it; null when the
// object is not a component.
const Component* AsComponent(const KeyedClickable& clickable) { return dynamic_cast<const Component*>(&clickable); }

// Why the control cannot be pressed now ("" when it can): not interactable, or disabled.
std::string CannotPress(const KeyedClickable& clickable, const std::string& key) {
    // A null component is turned into an error here, which is what lets ClickPoint dereference it
    // afterwards.
    const Component* component = AsComponent(clickable);
    if (!component) return "the control with key '" + key + "' is not a component";
    // A control without a Selectable passes, as there is no interactable state to ask.
    if (const Selectable* control = component->GetComponent<Selectable>(); control && !control->IsInteractable())
        return "the button with key '" + key + "' is not interactable";
    return {};
}

// Shown in the same units as tap takes, so the point in an error can be tried with tap. The lower
// bound of 1 avoids dividing by zero when the screen has no size.
std::string Fractions(Vector2 point) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.3f, %.3f)", point.x / std::max(1, Screen::width),
                  point.y / std::max(1, Screen::height));
    return text;
}

std::string Describe(const GameObject& object) { return "'" + object.name() + "'"; }

// "'look_zone' (canvas 'HUD', sort order 10)": which control, on which canvas, drawn in which order.
std::string DescribeOnCanvas(const GameObject& object) {
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    if (!canvas) return Describe(object);
    // Name and sort order are taken from the same canvas, the sorting one, which need not be the
    // nearest parent.
    const Canvas& sorting = canvas->sortingCanvas();
    return Describe(object) + " (canvas " + Describe(sorting.gameObject()) + ", sort order " +
           std::to_string(sorting.sortOrder) + ")";
}

// The point where `click` puts its finger: the centre of the control as drawn, checked to be on the
// screen and to be where the event system's hit test finds the control itself.
std::optional<Vector2> ClickPoint(const KeyedClickable& clickable, const std::string& key, std::string& error) {
    // Needs a clickable that CannotPress has accepted; MakeClick calls the two in that order.
    const Component& component = *AsComponent(clickable);
    const GameObject& object = component.gameObject();
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) {
        error = "the button with key '" + key + "' has no rectangle on screen";
        return std::nullopt;
    }
    const Vector2 centre = rect->screenRect().center();
    const Rect screen(0.f, 0.f, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    // Tested before the hit test, so a control outside the screen is reported as such and not as
    // covered.
    if (!screen.Contains(centre)) {
        error = "the button with key '" + key + "' lies off the screen (its centre is at " + Fractions(centre) + ")";
        return std::nullopt;
    }
    const EventSystem* events = EventSystem::current();
    if (!events) {
        error = "there is no event system to press the button with key '" + key + "'";
        return std::nullopt;
    }
    // Identity is what counts: the press must go to this very object, not to another that happens
    // to have the same key or name.
    const GameObject* target = events->PressTarget(centre);
    if (target == &object) return centre;
    // From here on only the wording of the error is being chosen. The raycast adds the case of a
    // graphic that lies on top without taking presses itself: `target` is null, yet there is
    // something to name.
    const Graphic* hit = events->Raycast(centre);
    if (!target && !hit) {
        error = "nothing takes a press at the centre " + Fractions(centre) + " of the button with key '" + key +
                "' (it draws no raycast target there)";
    } else {
        const GameObject& cover = target ? *target : hit->gameObject();
        error = "the button with key '" + key + "' " + DescribeOnCanvas(object) + " is covered at its centre " +
                Fractions(centre) + " by " + DescribeOnCanvas(cover) + ", which would take the press";
    }
    return std::nullopt;
}

// click KEY: a finger down at the control's centre in one frame and up in the next, through the event
// system, so only a control the player could press is pressed.
std::unique_ptr<ScenarioCommand> MakeClick(const ScenarioArgs& args, std::string& error) {
    if (args.size() != 1) {
        error = "usage: click UIKEY";
        return nullptr;
    }
    const std::string key = args[0];
    // The control is looked up in frame 0 and only its point is kept, so later frames do not touch
    // the control even if the press destroys it.
    return ScenarioCommands::MakeStep([key, stroke = std::shared_ptr<ScenarioCommand>()](ScenarioFrame& frame) mutable {
        if (frame.frame == 0) {
            KeyedClickable* clickable = ScriptedInput::FindClickable(key);
            if (!clickable) {
                // The second search, with inactive controls included, serves the message alone: it
                // tells a hidden button from an unknown key.
                const KeyedClickable* hidden = ScriptedInput::FindClickable(key, true);
                frame.error = hidden ? "click: the button with key '" + key + "' is hidden (" +
                                           Describe(AsComponent(*hidden)->gameObject()) + " is not active in the hierarchy)"
                                     : "click: no active button with key '" + key + "'";
                return CommandStatus::Failed;
            }
            std::string problem = CannotPress(*clickable, key);
            // ClickPoint runs only if CannotPress found nothing. Both report through `problem`, so
            // one failure branch serves for the two.
            const std::optional<Vector2> point = problem.empty() ? ClickPoint(*clickable, key, problem) : std::nullopt;
            if (!point) {
                frame.error = "click: " + problem;
                return CommandStatus::Failed;
            }
            // An empty path makes this the same two-event stroke as tap.
            stroke = FingerStroke(*point, {});
        }
        return stroke->Tick(frame);
    });
}

// press-key KEY: the control's handler called directly, past whatever covers it (the rare test that
// must reach a button the player cannot).
std::unique_ptr<ScenarioCommand> MakePressKey(const ScenarioArgs& args, std::string& error) {
    if (args.size() != 1) {
        error = "usage: press-key UIKEY";
        return nullptr;
    }
    const std::string key = args[0];
    // Needs no event system, rectangle or screen size, but a hidden or non-interactable control is
    // still refused.
    return ScenarioCommands::MakeStep([key](ScenarioFrame& frame) {
        if (frame.frame > 0) return CommandStatus::Done;  // the press's frame has run
        KeyedClickable* clickable = ScriptedInput::FindClickable(key);
        if (!clickable) {
            frame.error = "press-key: no active button with key '" + key + "'";
            return CommandStatus::Failed;
        }
        if (std::string problem = CannotPress(*clickable, key); !problem.empty()) {
            frame.error = "press-key: " + problem;
            return CommandStatus::Failed;
        }
        clickable->ClickFromScript();
        // Running, not Done, so the frame in which the handler was called completes before the
        // script goes on.
        return CommandStatus::Running;
    });
}

// screenRect.KEY: "x y w h" of the active control with that key, in fractions of the screen from the
// bottom-left corner (as tap takes them).
// A drawn rectangle as "x y w h" in fractions of the screen from the bottom-left corner.
std::optional<ProbeValue> ScreenFractions(const RectTransform* rect) {
    // No value instead of a division by zero when the screen has no size.
    if (!rect || Screen::width <= 0 || Screen::height <= 0) return std::nullopt;
    const Rect r = rect->screenRect();
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    std::string text;
    // Four decimals with the trailing zeros cut: "0.2500" becomes "0.25" and "1.0000" becomes "1".
    // The cutting stops at the decimal point at the latest, so the zero of "10.0000" before the
    // point survives.
    for (float value : {r.x / w, r.y / h, r.width / w, r.height / h}) {
        char number[32];
        std::snprintf(number, sizeof number, "%.4f", value);
        std::string written = number;
        while (written.back() == '0') written.pop_back();
        if (written.back() == '.') written.pop_back();
        // A tiny negative value rounds to "-0.0000", which the trimming leaves as "-0".
        if (written == "-0") written = "0";
        text += (text.empty() ? "" : " ") + written;
    }
    return ProbeValue(text);
}

}  // namespace

// Goes through the probe's own formatting, so both give the same text for the same rectangle.
std::optional<std::string> ScriptedInput::ScreenRectText(const RectTransform* rect) {
    const std::optional<ProbeValue> value = ScreenFractions(rect);
    if (!value) return std::nullopt;
    return value->text();
}

namespace {

// An unknown key, a hidden control and a control without a rectangle all give no value, not an
// error.
std::optional<ProbeValue> ReadScreenRect(std::string_view key) {
    const KeyedClickable* clickable = ScriptedInput::FindClickable(std::string(key));
    const Component* component = clickable ? AsComponent(*clickable) : nullptr;
    return ScreenFractions(component ? component->GetComponent<RectTransform>() : nullptr);
}

// Whether the topmost target at `point` hands its drags to `zone`'s drag handler.
bool DragsReach(const GameObject& zone, Vector2 point) {
    const EventSystem* events = EventSystem::current();
    const Graphic* hit = events ? events->Raycast(point) : nullptr;
    // Climbs from the hit graphic towards the root. The first object with an enabled drag handler
    // decides, so a handler nested inside the zone makes this false even though the zone lies
    // further up.
    for (const GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parentObject()) {
        for (const auto& component : o->components())
            if (component->enabled() && dynamic_cast<const IDragHandler*>(component.get())) return o == &zone;
    }
    return false;
}

// Finds the object that would receive the graphic's drags, by the same climb as DragsReach. The
// two must keep the same rule, or DragStart would compare against the wrong object.
const GameObject* DragHandlerObject(const Graphic& graphic) {
    for (const GameObject* o = &graphic.gameObject(); o; o = o->parentObject())
        for (const auto& component : o->components())
            if (component->enabled() && dynamic_cast<const IDragHandler*>(component.get())) return o;
    return nullptr;
}

bool IsControl(const GameObject& object) {
    return object.GetComponentInParent<Selectable>() || object.GetComponentInParent<VirtualJoystick>();
}

}  // namespace

VirtualJoystick* ScriptedInput::ActiveJoystick() {
    if (!World::current) return nullptr;
    for (VirtualJoystick* joystick : World::current->FindObjectsOfType<VirtualJoystick>())
        if (joystick->isActiveAndEnabled()) return joystick;
    return nullptr;
}

Graphic* ScriptedInput::LookZone() {
    if (!World::current) return nullptr;
    Graphic* best = nullptr;
    float bestArea = 0.f;
    for (Graphic* graphic : World::current->FindObjectsOfType<Graphic>()) {
        // The last condition also guarantees that the chosen graphic has a handler object, which
        // DragStart dereferences without a check.
        if (!graphic->isRaycastable() || IsControl(graphic->gameObject()) || !DragHandlerObject(*graphic)) continue;
        const Rect r = graphic->rectTransform().screenRect();
        const float area = r.width * r.height;
        // Strictly greater: graphics of equal area leave the first one in place, and one with no
        // area is never chosen.
        if (area > bestArea) {
            bestArea = area;
            best = graphic;
        }
    }
    return best;
}

// Sets `error` only when it returns nothing. Without a look zone it does not fail: on a 1920 by
// 1080 screen the drag then starts at (1440, 540).
std::optional<Vector2> ScriptedInput::DragStart(std::string& error) {
    Graphic* zone = LookZone();
    if (!zone) return Vector2(Screen::width * 0.75f, Screen::height * 0.5f);
    const GameObject& handler = *DragHandlerObject(*zone);
    // The zone's centre, or else the first point of a grid over it that nothing covers.
    const Rect screen(0.f, 0.f, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    const Rect r = zone->rectTransform().screenRect();
    // The handler is compared, not the graphic, so a child of the zone on top is acceptable as
    // long as its drags end up at the same handler.
    if (DragsReach(handler, r.center()) && screen.Contains(r.center())) return r.center();
    constexpr int kGrid = 9;
    for (int gy = 0; gy < kGrid; ++gy) {
        for (int gx = 0; gx < kGrid; ++gx) {
            // Takes the middle of each of the 9 by 9 cells, keeping off the zone's edges. For a
            // zone 900 pixels wide starting at x = 0 the columns lie at 50, 150 and so on up to
            // 850.
            const Vector2 p{r.x + r.width * (gx + 0.5f) / kGrid, r.y + r.height * (gy + 0.5f) / kGrid};
            if (screen.Contains(p) && DragsReach(handler, p)) return p;
        }
    }
    error = "the look zone '" + zone->name() + "' is covered everywhere";
    return std::nullopt;
}

// When several controls share a key, the first one the world returns wins.
KeyedClickable* ScriptedInput::FindClickable(const std::string& key, bool includeInactive) {
    if (!World::current) return nullptr;
    for (KeyedClickable* clickable : World::current->FindObjectsOfType<KeyedClickable>(includeInactive))
        if (EqualsIgnoringCase(clickable->clickKey(), key)) return clickable;
    return nullptr;
}

void ScriptedInput::RegisterCommands() {
    ScenarioCommands::Register("tap", "tap X Y", MakeTap);
    ScenarioCommands::Register("joystick", "joystick X Y SECONDS", MakeJoystick);
    ScenarioCommands::Register("drag", "drag DX DY SECONDS", MakeDrag);
    ScenarioCommands::Register("key", "key NAME [SECONDS]", MakeKey);
    ScenarioCommands::Register("click", "click UIKEY", MakeClick);
    ScenarioCommands::Register("press-key", "press-key UIKEY", MakePressKey);
    // Takes a whole family of probes: ReadScreenRect is given the control's key to look up.
    Probes::RegisterPrefix("screenRect.", ReadScreenRect);
    // The on-screen joystick's drawn rectangle, like screenRect (a front end's test puts a thumb there).
    Probes::Register("joystickRect", []() -> std::optional<ProbeValue> {
        // Looked up at each reading, so the probe follows joysticks that come and go; without an
        // active one it has no value.
        const VirtualJoystick* joystick = ScriptedInput::ActiveJoystick();
        return ScreenFractions(joystick ? joystick->GetComponent<RectTransform>() : nullptr);
    });
}

void RegisterScriptedInput() { ScriptedInput::RegisterCommands(); }

}  // namespace engine
