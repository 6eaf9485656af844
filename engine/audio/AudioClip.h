#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A synthesised mono clip, 16-bit, at the bank's sample rate. A backend that plays nothing (the null
// one) is handed only the frame count, so tests and the headless host never pay for synthesis.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<int16_t> samples;
    size_t frames = 0;  // samples.size() once synthesised

    float length() const { return sampleRate > 0 ? static_cast<float>(frames) / static_cast<float>(sampleRate) : 0.f; }
    size_t bytes() const { return samples.size() * sizeof(int16_t); }
};

}  // namespace engine
