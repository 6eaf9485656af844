#pragma once
#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

// The animation content of the game, read once and shared:
//   content/animation/animators/<name>.json  one model's state machine (AnimatorController)
//   content/animation/clips/<name>.json      a legacy clip (AnimationClip), e.g. a camera move
// A file that fails to read is reported once (every message names the file and field) and remembered as
// missing, so a broken file does not flood the log frame after frame.
class AnimationLibrary {
public:
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;  // one state machine or clip with its curves

    // nullptr with `error` set when the file is missing or has problems.
    static std::shared_ptr<const AnimatorController> Controller(const std::string& name, std::string* error = nullptr);
    static std::shared_ptr<const AnimationClip> Clip(const std::string& name, std::string* error = nullptr);

    static std::string ControllerPath(const std::string& name);  // full path
    static std::string ClipPath(const std::string& name);

    // Content made in code (tests, tools) under a name, replacing any cached file of that name.
    static void AddController(const std::string& name, std::shared_ptr<const AnimatorController> controller);
    static void AddClip(const std::string& name, std::shared_ptr<const AnimationClip> clip);
    static void Clear();  // forgets everything read or added
};

}  // namespace engine
