#pragma once
#include <string>
#include <string_view>

namespace engine {

// Where content/ is: $MORLATCH_CONTENT_DIR when set (tests, the headless --content option, the browser's
// packed files), else the folder the build was configured with.
class ContentFolder {
public:
    static std::string Root();
    static std::string Path(std::string_view relative);  // Root() + "/" + relative
    // A path as messages show it: relative to the content folder when inside it ("scenes/Menu.json").
    static std::string Display(const std::string& path);
};

}  // namespace engine
