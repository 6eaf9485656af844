#pragma once
#include <cstdint>

namespace engine {

// The synthesiser's and the mixer's own seeded stream. Clips are rendered lazily, so drawing them from
// the game's Random would shift the game's draws by whatever happened to be heard first; a private
// stream keeps both deterministic.
class SynthRandom {
public:
    explicit SynthRandom(uint64_t seed = 0) : state_(seed ^ 0xD1B54A32D192ED03ull) {}

    uint32_t NextUInt() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    float value() { return static_cast<float>(NextUInt() * (1.0 / 4294967296.0)); }  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * value(); }
    float Bipolar() { return value() * 2.f - 1.f; }  // [-1, 1)
    int Range(int loInclusive, int hiExclusive) {
        if (hiExclusive <= loInclusive) return loInclusive;
        const uint64_t span = static_cast<uint64_t>(hiExclusive - loInclusive);
        return loInclusive + static_cast<int>((static_cast<uint64_t>(NextUInt()) * span) >> 32);
    }

    // A stable seed from a name (FNV-1a), so a clip sounds the same whatever else the bank holds.
    static uint64_t Hash(const char* text, uint64_t salt = 0) {
        uint64_t h = 1469598103934665603ull ^ salt;
        for (; *text; ++text) h = (h ^ static_cast<unsigned char>(*text)) * 1099511628211ull;
        return h;
    }

private:
    uint64_t state_;
};

}  // namespace engine
