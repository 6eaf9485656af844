/*
 * Resolves paths against one content root, which is looked up again on each call, so environment
 * changes take effect immediately.
 */
#include "engine/serialize/ContentFolder.h"

#include <cstdlib>

namespace engine {

std::string ContentFolder::Root() {
    const char* overridden = std::getenv("MORLATCH_CONTENT_DIR");
    std::string root = overridden && *overridden ? overridden : MORLATCH_CONTENT_DIR;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

std::string ContentFolder::Path(std::string_view relative) { return Root() + "/" + std::string(relative); }

std::string ContentFolder::Display(const std::string& path) {
    // The added slash stops a sibling folder such as "content2" from matching the root "content".
    const std::string root = Root() + "/";
    return path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
}

}  // namespace engine
