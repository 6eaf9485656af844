#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/SynthRecipe.h"

namespace engine {

// Renders a recipe (SynthRecipe.h) to mono samples. The same recipe, rate and seed always give the same
// samples: no global state, our own random stream (only the maths library's last bits differ between
// platforms, which no ear can tell).
class Synthesizer {
public:
    // `pitchScale` multiplies every frequency of the recipe (variations of one group differ by it).
    static std::vector<float> Render(const SynthNode& recipe, int sampleRate, uint64_t seed, float pitchScale = 1.f);

    // How many samples Render gives for the recipe, without rendering it.
    static size_t RenderedSamples(const SynthNode& recipe, int sampleRate);

    // Folds the last `overlap` samples over the first ones (a cross-fade) and drops them, so the clip
    // loops without a jump at the seam. Linear suits a tail that continues the start (a steady hum);
    // equal power keeps the level where the two differ (music running on past its loop point).
    static void MakeSeamless(std::vector<float>& samples, size_t overlap, bool equalPower = false);
    static size_t SeamlessSamples(size_t samples, size_t overlap);  // the length MakeSeamless leaves

    // Scales the samples so the loudest one is `peak` (silence stays silent).
    static void Normalize(std::vector<float>& samples, float peak);
};

}  // namespace engine
