#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A synthesised mono clip, 16-bit, at the bank's sample rate.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<int16_t> samples;

    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.f; }
    size_t bytes() const { return samples.size() * sizeof(int16_t); }
};

}  // namespace engine
