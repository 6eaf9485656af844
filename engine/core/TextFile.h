#pragma once
#include <string>

namespace engine {

// Reads a whole file as bytes; false when it cannot be opened or a read fails (`text` is then
// left with whatever was read).
bool ReadTextFile(const std::string& path, std::string& text);

}  // namespace engine
