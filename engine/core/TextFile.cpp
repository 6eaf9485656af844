#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "of an unknown kind";
}

std::string TooLarge(const std::string& size, size_t maxBytes) {
    return "is too large: " + size + " bytes, the limit is " + std::to_string(maxBytes);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool Fail(std::string& text, std::string& error, std::string why) {
    text.clear();
    text.shrink_to_fit();
    error = std::move(why);
    return false;
}

}  // namespace

bool ReadTextFile(const std::string& path, std::string& text, size_t maxBytes, std::string& error) {
    text.clear();
    error.clear();
    // Non-blocking, because opening a FIFO that has no writer waits forever; it changes nothing for the
    // regular files we go on to read. What the descriptor is, is asked of the descriptor (fstat), so the
    // answer is about the very file we read even if the name is swapped meanwhile.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) return Fail(text, error, "cannot read the file (" + std::string(std::strerror(errno)) + ")");
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return Fail(text, error, "cannot read the file (" + std::string(std::strerror(errno)) + ")");
    if (!S_ISREG(info.st_mode)) return Fail(text, error, std::string("is not a regular file (") + KindOf(info.st_mode) + ")");
    const auto size = static_cast<unsigned long long>(std::max<off_t>(info.st_size, 0));
    if (size > maxBytes) return Fail(text, error, TooLarge(std::to_string(size), maxBytes));

    // One byte more than the cap tells a file that grew past it while we read (or reports no size,
    // as some kernel files do) from one that ends right at it.
    const size_t limit = maxBytes + 1;
    text.resize(std::min<size_t>(std::max<size_t>(static_cast<size_t>(size) + 1, 4096), limit));
    size_t used = 0;
    for (;;) {
        if (used == text.size()) {
            if (used >= limit) return Fail(text, error, TooLarge("more than " + std::to_string(maxBytes), maxBytes));
            text.resize(std::min(used * 2, limit));
        }
        const ssize_t n = ::read(file.get(), text.data() + used, text.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(text, error, "cannot read the file (" + std::string(std::strerror(errno)) + ")");
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    text.resize(used);
    return true;
}

}  // namespace engine
