#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Checks a content folder (the current ContentFolder::Root()) with the loaders the game reads it with:
//   - the build list, every scene of scenes/ and every prefab of prefabs/, each built into the world and
//     destroyed again before anything wakes;
//   - the sound recipes (sounds/), the translations (localization/), the animation clips and animator
//     controllers (animation/), the render materials and quality levels (render/), the layer table and
//     the game's tables (tables/), the sprite table (ui/sprites.json) and the baked navigation (nav/),
//     each kind when its folder or file is there;
//   - what scenes and prefabs name: every item template of the item catalogue must be a prefab with a
//     PuzleItemBehaviour on its root, and every translation term must exist with a text in each of the
//     seven languages.
// Whatever a loader logs at warning level or above while it reads is a fault of the content, counted
// with the errors it returns. Needs a world and the registered modules.
class ContentValidator {
public:
    struct Report {
        std::vector<std::pair<std::string, int>> checked;  // what was read and how many: {"scenes", 12}
        std::vector<std::string> errors;                   // each names its file
        bool ok() const { return errors.empty(); }
        int Count(const std::string& what) const;
        std::string Summary() const;  // "12 scenes, 30 prefabs, 8 sound files, ..., 0 errors"
    };
    static Report Run();
};

}  // namespace engine
