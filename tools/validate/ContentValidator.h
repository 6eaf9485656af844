#pragma once
#include <string>
#include <vector>

namespace engine {

// Checks a content folder (the current ContentFolder::Root()): the build list, every scene file of
// scenes/ and every prefab of prefabs/, each built into the world and destroyed again before anything
// wakes. Needs a world and the registered modules.
class ContentValidator {
public:
    struct Report {
        int scenes = 0;
        int prefabs = 0;
        std::vector<std::string> errors;
        bool ok() const { return errors.empty(); }
    };
    static Report Run();
};

}  // namespace engine
