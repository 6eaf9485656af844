/*
 * Blends colours with a clamped factor and parses hex text. FromHex collects the channels in a
 * local array and assigns the output only after every digit pair has parsed.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hex digits as a channel in [0, 1]; negative when not hex.
float HexChannel(std::string_view text, size_t at) {
    const int high = HexDigit(text[at]);
    const int low = HexDigit(text[at + 1]);
    if (high < 0 || low < 0) return -1.f;
    // "80" gives 8 * 16 + 0 = 128, or about 0.502.
    return static_cast<float>(high * 16 + low) / 255.f;
}

}  // namespace

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

bool Color::FromHex(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // The two accepted lengths are even, so HexChannel can read the second digit of each pair
    // without a bounds check.
    if (text.size() != 6 && text.size() != 8) return false;

    // Alpha starts at 1 because six digits fill only the first three channels.
    float channels[4] = {0.f, 0.f, 0.f, 1.f};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        channels[i] = HexChannel(text, i * 2);
        if (channels[i] < 0.f) return false;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace engine
