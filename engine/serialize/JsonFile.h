#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/TextFile.h"

namespace engine {

// Reading JSON documents without exceptions reaching the caller. Messages give the line and column.
class JsonFile {
public:
    static constexpr int kMaxDepth = 64;  // deeper nesting is refused (scene data never needs it)
    // For a reader that names no cap of its own; loaders pass the one that fits their kind of file.
    static constexpr size_t kDefaultMaxBytes = 4 * kMiB;

    // False with `error` ("cannot read the file (...)", "is not a regular file (a FIFO)", "is too large:
    // ...", "line 3, column 14: ...") when it fails. Only a regular file of at most `maxBytes` is read.
    static bool Read(const std::string& path, nlohmann::json& out, std::string& error,
                     size_t maxBytes = kDefaultMaxBytes);
    // Text nested deeper than `maxDepth` is refused before it is parsed.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth = kMaxDepth);
};

}  // namespace engine
