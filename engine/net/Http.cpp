/*
 * Holds the part of Http that does not depend on the platform: the address check made before a
 * request goes out, and a blocking wait built on Update and pendingCount.
 */
#include "engine/net/Http.h"

#include <cctype>
#include <chrono>
#include <thread>

namespace engine {

std::string Http::CheckUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    // The cast keeps bytes above 0x7f from turning negative where char is signed and being refused
    // as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return "the address has spaces or control characters";
    std::string rest;
    if (startsWith("https://")) {
        rest = url.substr(8);
    } else if (startsWith("http://")) {
        rest = url.substr(7);
        const std::string host = rest.substr(0, rest.find_first_of(":/?#"));
        if (host != "127.0.0.1") return "plain http is allowed only to 127.0.0.1";
    } else {
        return "only https addresses are allowed";
    }
    const std::string host = rest.substr(0, rest.find_first_of(":/?#"));
    if (host.empty()) return "the address has no host";
    // With no '@' the left side is npos, which is less than nothing, so the address passes.
    if (rest.find('@') < rest.find_first_of("/?#")) return "addresses with credentials are refused";
    return "";
}

bool Http::WaitIdle(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        // Runs before the deadline is tested, so even zero seconds delivers once.
        Update();
        if (pendingCount() == 0) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace engine
