/*
 * Finds prefab files by name, parses them on first request and shares the result from a cache
 * keyed by path. Get checks the name, then the cache, and only then reads the file. Names lists
 * what is on disk without parsing it or touching the cache.
 */
#include "engine/serialize/PrefabLibrary.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"

namespace engine {
namespace {
// Holders share ownership of a document, so one already handed out survives Clear.
std::map<std::string, std::shared_ptr<const nlohmann::json>>& Cache() {
    static std::map<std::string, std::shared_ptr<const nlohmann::json>> cache;
    return cache;
}
}  // namespace

bool PrefabLibrary::IsValidName(const std::string& name) {
    // The name becomes part of a file path, so an absolute form, an empty last folder and ".." are
    // ruled out before PathOf is used.
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '/';
    });
}

std::string PrefabLibrary::PathOf(const std::string& name) { return ContentFolder::Path("prefabs/" + name + ".json"); }

std::shared_ptr<const nlohmann::json> PrefabLibrary::Get(const std::string& name, std::string& error) {
    if (!IsValidName(name)) {
        error = "\"" + name + "\" is not a prefab name (letters, digits, '_', '-' and '/' folders)";
        return nullptr;
    }
    const std::string path = PathOf(name);
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    auto document = std::make_shared<nlohmann::json>();
    std::string why;
    if (!JsonFile::Read(path, *document, why, kMaxFileBytes)) {
        error = "prefab \"" + name + "\" (" + ContentFolder::Display(path) + "): " + why;
        return nullptr;
    }
    // Only a successful read is stored; after a failure the next Get tries the file again.
    Cache()[path] = document;
    return document;
}

std::vector<std::string> PrefabLibrary::Names() {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    const fs::path root = ContentFolder::Path("prefabs");
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return names;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Anything but a folder: a pipe or a device named *.json is reported by the reader, not skipped.
        if (it->is_directory(ec) || it->path().extension() != ".json") continue;
        // Lexically: a link named here is content of this folder, wherever it points.
        std::string relative = it->path().lexically_relative(root).generic_string();
        // Drops the 5 characters of ".json": "items/Rope.json" becomes "items/Rope", the form Get
        // takes.
        names.push_back(relative.substr(0, relative.size() - 5));
    }
    // Directory iteration has no defined order, so sorting keeps the list stable.
    std::sort(names.begin(), names.end());
    return names;
}

void PrefabLibrary::Clear() { Cache().clear(); }

}  // namespace engine
