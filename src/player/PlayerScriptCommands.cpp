#include "src/player/PlayerScriptCommands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/ScenarioCommands.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/Navigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/VirtualJoystick.h"
#include "src/items/InteractableItem.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/player/PlayerController.h"
#include "src/player/PlayerInteraction.h"

using namespace engine;

namespace {

// Fingers of our own, far from the ones the input commands use.
int NextFinger() {
    static int next = ScriptedInput::kFirstScriptFinger + 5000;
    return next++;
}

float WrapDegrees(float degrees) {
    while (degrees > 180.f) degrees -= 360.f;
    while (degrees < -180.f) degrees += 360.f;
    return degrees;
}

// Where the view looks, as yaw (degrees about +Y, 0 along +Z) and pitch (up positive).
Vector3 ViewForward() {
    const PlayerInteraction* interaction = PlayerInteraction::instance;
    if (interaction && interaction->viewOrigin()) return interaction->viewOrigin()->forward();
    return PlayerController::instance ? PlayerController::instance->transform().forward() : Vector3(0, 0, 1);
}
float Yaw(const Vector3& v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }
float Pitch(const Vector3& v) {
    return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * Mathf::Rad2Deg;
}
Vector3 Flat(Vector3 v) {
    v.y = 0.f;
    return v;
}

// A finger held on the look area that moves by what the controller asks each frame. It learns how
// many degrees a pixel turns the view, so it works at any sensitivity.
class LookFinger {
public:
    bool Begin(std::string& error) {
        const std::optional<Vector2> start = ScriptedInput::DragStart(error);
        if (!start) return false;
        finger_ = NextFinger();
        at_ = *start;
        Input::FeedTouch(finger_, TouchPhase::Began, at_);
        return true;
    }
    // Turns towards the errors (degrees); returns nothing, the view follows over the next frames.
    void Steer(float yawError, float pitchError, const Vector3& forward) {
        if (finger_ < 0) return;
        // Learn from what the last move did.
        const float turnedYaw = WrapDegrees(Yaw(forward) - lastYaw_);
        if (std::fabs(lastDx_) > 2.f && std::fabs(turnedYaw) > 0.05f)
            degreesPerPixel_ = std::clamp(0.7f * degreesPerPixel_ + 0.3f * std::fabs(turnedYaw / lastDx_), 0.01f, 5.f);
        // Gentler near the aim: the view's smoothing still carries the last moves.
        const float gain = std::fabs(yawError) + std::fabs(pitchError) < 4.f ? 0.2f : 0.5f;
        const float dx = std::clamp(gain * yawError / degreesPerPixel_, -kMaxStep, kMaxStep);
        const float dy = std::clamp(gain * pitchError / degreesPerPixel_, -kMaxStep, kMaxStep);
        at_ += Vector2(dx, dy);
        lastDx_ = dx;
        lastYaw_ = Yaw(forward);
        Input::FeedTouch(finger_, TouchPhase::Moved, at_);
    }
    void End() {
        if (finger_ >= 0) Input::FeedTouch(finger_, TouchPhase::Ended, at_);
        finger_ = -1;
    }

private:
    static constexpr float kMaxStep = 40.f;  // pixels a frame
    int finger_ = -1;
    Vector2 at_;
    float degreesPerPixel_ = 0.3f;
    float lastDx_ = 0.f;
    float lastYaw_ = 0.f;
};

// A thumb on the on-screen joystick, pushed forward by `amount` (0..1).
class StickThumb {
public:
    bool Begin(std::string& error) {
        VirtualJoystick* joystick = ScriptedInput::ActiveJoystick();
        const RectTransform* rt = joystick ? joystick->GetComponent<RectTransform>() : nullptr;
        if (!rt) {
            error = "no active joystick on screen (the touch controls are off?)";
            return false;
        }
        centre_ = joystick->screenCentre();
        reach_ = joystick->radius() * rt->pixelsPerUnit().y;
        finger_ = NextFinger();
        Input::FeedTouch(finger_, TouchPhase::Began, centre_);
        return true;
    }
    void Push(float amount) { PushSideways(amount, 0.f); }
    // Forward (up the stick) by `forward` and to the right by `right`, each in -1..1.
    void PushSideways(float forward, float right) {
        if (finger_ >= 0)
            Input::FeedTouch(finger_, TouchPhase::Moved, centre_ + Vector2(right * reach_, forward * reach_));
    }
    void End() {
        if (finger_ >= 0) Input::FeedTouch(finger_, TouchPhase::Ended, centre_);
        finger_ = -1;
    }

private:
    int finger_ = -1;
    Vector2 centre_;
    float reach_ = 0.f;
};

bool ParseTarget(const ScenarioArgs& args, const char* usage, float defaultSeconds, std::string& id, float& seconds,
                 std::string& error) {
    if (args.size() < 1 || args.size() > 2 ||
        (args.size() == 2 && !ScenarioCommands::ParseFloat(args[1], 0.1f, ScenarioCommands::kMaxSeconds, seconds))) {
        error = std::string("usage: ") + usage;
        return false;
    }
    if (args.size() == 1) seconds = defaultSeconds;
    id = args[0];
    return true;
}

std::string Where(const Vector3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

// Whether the interaction ray selects `target` (or one of its children).
bool Selects(const GameObject& target) {
    const PlayerInteraction* interaction = PlayerInteraction::instance;
    if (!interaction || !interaction->hasInteraction || !interaction->currentInteractionItem) return false;
    for (const Transform* t = &interaction->currentInteractionItem->transform(); t; t = t->parent())
        if (&t->gameObject() == &target) return true;
    return false;
}

std::unique_ptr<ScenarioCommand> MakeGoto(const ScenarioArgs& args, std::string& error) {
    std::string id;
    float seconds = 0.f;
    if (!ParseTarget(args, "goto ID [SECONDS]", 60.f, id, seconds, error)) return nullptr;
    struct State {
        Ref<GameObject> target;
        std::vector<Vector3> corners;
        size_t next = 0;
        float sincePlan = 0.f, elapsed = 0.f;
        LookFinger look;
        StickThumb thumb;
        bool released = false;
        float best = 1e9f, stalled = 0.f;
        // Caught on a corner on the way: back off a little, then plan again.
        float cornerBest = 1e9f, stuck = 0.f, backing = 0.f;
        size_t cornerIndex = static_cast<size_t>(-1);
        // Lifts both fingers and lets that frame pass, so the next command's touches come on their own.
        CommandStatus Release() {
            look.End();
            thumb.End();
            released = true;
            return CommandStatus::Running;
        }
    };
    auto state = std::make_shared<State>();
    constexpr float kArrive = 0.7f, kCorner = 0.45f, kNearEnough = 2.f, kReplanSeconds = 1.f, kStallSeconds = 0.4f, kStuckSeconds = 0.7f,
                    kBackSeconds = 0.4f;
    return ScenarioCommands::MakeStep([=](ScenarioFrame& frame) {
        State& s = *state;
        PlayerController* player = PlayerController::instance;
        auto fail = [&](const std::string& why) {
            s.look.End();
            s.thumb.End();
            frame.error = "goto " + id + ": " + why;
            return CommandStatus::Failed;
        };
        if (frame.frame == 0) {
            s.target = GameObject::Find(id);
            if (!s.target) return fail("no object named " + id);
            if (!player) return fail("no player in this scene");
            std::string problem;
            if (!s.thumb.Begin(problem) || !s.look.Begin(problem)) return fail(problem);
            s.sincePlan = kReplanSeconds;
        }
        if (!s.target || !player) return fail("the target or the player went away");
        const Vector3 at = player->transform().position();
        const Vector3 goal = s.target->transform().position();
        if (s.released) return CommandStatus::Done;
        if (Flat(goal - at).magnitude() < kArrive) return s.Release();
        s.elapsed += frame.deltaTime;
        if (s.elapsed > seconds)
            return fail("not reached after " + std::to_string(static_cast<int>(seconds)) + " s: the player is at " +
                        Where(at) + ", " + std::to_string(Flat(goal - at).magnitude()) + " m away");
        if ((s.sincePlan += frame.deltaTime) >= kReplanSeconds) {
            s.sincePlan = 0.f;
            const NavPath path = Navigation::Get().FindPath(at, goal);
            s.corners.clear();
            for (const NavPathPart& part : path.parts)
                for (const Vector3& corner : part.corners) s.corners.push_back(corner);
            if (s.corners.empty()) s.corners.push_back(goal);  // no mesh: straight at it
            s.next = 0;
        }
        while (s.next + 1 < s.corners.size() && Flat(s.corners[s.next] - at).magnitude() < kCorner) ++s.next;
        // Past the path's end (an object off the walkable ground: on a shelf, inside the van) he keeps
        // walking straight at it until something stops him.
        const bool pathDone = s.next + 1 == s.corners.size() && Flat(s.corners[s.next] - at).magnitude() < kCorner;
        const float distance = Flat(goal - at).magnitude();
        if (pathDone && distance < kNearEnough) {
            if (distance < s.best - 0.02f) {
                s.best = distance;
                s.stalled = 0.f;
            } else if ((s.stalled += frame.deltaTime) > kStallSeconds) {
                return s.Release();
            }
        }
        if (!pathDone) {
            const float toCorner = Flat(s.corners[s.next] - at).magnitude();
            if (s.next != s.cornerIndex || toCorner < s.cornerBest - 0.05f) {
                s.cornerIndex = s.next;
                s.cornerBest = toCorner;
                s.stuck = 0.f;
            } else if ((s.stuck += frame.deltaTime) > kStuckSeconds) {
                s.stuck = 0.f;
                s.cornerBest = 1e9f;
                s.backing = kBackSeconds;
            }
        }
        if (s.backing > 0.f) {
            s.backing -= frame.deltaTime;
            s.thumb.PushSideways(-0.7f, 0.5f);
            if (s.backing <= 0.f) s.sincePlan = kReplanSeconds;  // plan again from where he got to
            return CommandStatus::Running;
        }
        const Vector3 toward = pathDone ? Flat(goal - at) : Flat(s.corners[s.next] - at);
        const Vector3 forward = ViewForward();
        const float yawError = WrapDegrees(Yaw(toward) - Yaw(forward));
        s.look.Steer(yawError, -Pitch(forward), forward);  // keep the view level while walking
        // Walk when facing the way; slow down to turn.
        const float push = std::fabs(yawError) < 25.f ? 1.f : std::fabs(yawError) < 60.f ? 0.35f : 0.f;
        s.thumb.Push(push);
        return CommandStatus::Running;
    });
}

std::unique_ptr<ScenarioCommand> MakeLookat(const ScenarioArgs& args, std::string& error) {
    std::string id;
    float seconds = 0.f;
    if (!ParseTarget(args, "lookat ID [SECONDS]", 5.f, id, seconds, error)) return nullptr;
    struct State {
        Ref<GameObject> target;
        float elapsed = 0.f;
        LookFinger look;
        bool released = false;
        int steady = 0;  // frames the view has held the object with the finger still
        Vector3 lastForward;
    };
    auto state = std::make_shared<State>();
    constexpr int kSettleFrames = 4;
    constexpr float kStillDegrees = 0.05f;
    return ScenarioCommands::MakeStep([=](ScenarioFrame& frame) {
        State& s = *state;
        auto fail = [&](const std::string& why) {
            s.look.End();
            frame.error = "lookat " + id + ": " + why;
            return CommandStatus::Failed;
        };
        if (frame.frame == 0) {
            s.target = GameObject::Find(id);
            if (!s.target) return fail("no object named " + id);
            if (!PlayerInteraction::instance || !PlayerInteraction::instance->viewOrigin())
                return fail("no player view in this scene");
            std::string problem;
            if (!s.look.Begin(problem)) return fail(problem);
        }
        if (s.released) {
            if (Selects(*s.target)) return CommandStatus::Done;
            // The view drifted off as the finger lifted: put it down again and go on aiming.
            s.released = false;
            std::string problem;
            if (!s.look.Begin(problem)) return fail(problem);
        }
        if (!s.target) return fail("the object went away");
        // Selected: hold the finger still until the view has settled on it, then lift it (the lift
        // gets its own frame, so the next command's touches come on their own).
        if (Selects(*s.target)) {
            // Settled means the view's smoothing has stopped carrying it too, or it drifts off the
            // object under the next press (a small thing on the floor, a fine look on a big screen).
            const Vector3 forward = ViewForward();
            const bool still = Vector3::Angle(forward, s.lastForward) < kStillDegrees;
            s.lastForward = forward;
            if (!still) s.steady = 0;
            else if (++s.steady >= kSettleFrames) {
                s.look.End();
                s.released = true;
                s.steady = 0;
            }
            return CommandStatus::Running;
        }
        s.steady = 0;
        s.lastForward = ViewForward();
        if ((s.elapsed += frame.deltaTime) > seconds)
            return fail("the view does not select it after " + std::to_string(static_cast<int>(seconds)) +
                        " s (too far, hidden or not interactable now?)");
        const Vector3 eye = PlayerInteraction::instance->viewOrigin()->position();
        const Vector3 toward = s.target->transform().position() - eye;
        const Vector3 forward = ViewForward();
        s.look.Steer(WrapDegrees(Yaw(toward) - Yaw(forward)), Pitch(toward) - Pitch(forward), forward);
        return CommandStatus::Running;
    });
}

}  // namespace

void RegisterPlayerScriptCommands() {
    ScenarioCommands::Register("goto", "goto ID [SECONDS]", MakeGoto);
    ScenarioCommands::Register("lookat", "lookat ID [SECONDS]", MakeLookat);
    // Test only: reaches an ending without the maps before it.
    ScenarioCommands::RegisterInstant("give", "give ITEM", [](const ScenarioArgs& args, std::string& error) {
        PuzleItemName name = PuzleItemName::NONE;
        if (args.size() != 1 || !Parse(args[0], name)) {
            error = "usage: give ITEM (a catalogue item name, e.g. LLAVES_REPUESTO)";
            return false;
        }
        PuzleItemBehaviour* item = InteractableItemsManager::instance ? InteractableItemsManager::instance->GetPuzleItem(name)
                                                                      : nullptr;
        if (!item) {
            error = "give: the catalogue has no " + args[0];
            return false;
        }
        item->gameObject().SetActive(true);
        PlayerHand::Set(item, true);
        return true;
    });
}
