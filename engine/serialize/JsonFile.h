#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Reading JSON documents without exceptions reaching the caller. Messages give the line and column.
class JsonFile {
public:
    static constexpr int kMaxDepth = 64;  // deeper nesting is refused (scene data never needs it)

    // False with `error` ("cannot read the file", "line 3, column 14: ...") when it fails.
    static bool Read(const std::string& path, nlohmann::json& out, std::string& error);
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error);
};

}  // namespace engine
