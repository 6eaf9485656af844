#pragma once
#include <cstddef>
#include <string>

namespace engine {

inline constexpr size_t kKiB = 1024;
inline constexpr size_t kMiB = 1024 * kKiB;

// Reads a whole file as bytes, when it is a regular file (a symbolic link is followed to one) of at most
// `maxBytes` bytes. Anything else is refused before a byte is read: a named pipe or /dev/zero in place of
// a content file must not hang the game or fill its memory, so every loader passes the cap that fits its
// kind of file. False with `error` in words, for the caller to put after the file's name:
//   "cannot read the file (No such file or directory)"
//   "is not a regular file (a FIFO)"
//   "is too large: 104857600 bytes, the limit is 1048576"
// `text` is empty after a failure.
bool ReadTextFile(const std::string& path, std::string& text, size_t maxBytes, std::string& error);

}  // namespace engine
