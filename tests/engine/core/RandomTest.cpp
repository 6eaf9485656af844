/*
 * Seeds the random source, then compares whole sequences of mixed int and float draws and counts
 * how often each int comes up; a second test checks the name lookup that MORLATCH_ENUM generates.
 * The generator's state is shared by all draws, so each sequence starts with its own InitState.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using namespace engine;

TEST(RandomTest, SameSeedReplaysAndRangesHoldTheirBounds) {
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 100; ++i) {
            values.push_back(static_cast<float>(Random::Range(0, 3)));
            values.push_back(Random::Range(-1.f, 1.f));
        }
        return values;
    };
    Random::InitState(42);
    const auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);

    Random::InitState(7);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    // An even spread puts 3000 / 3 = 1000 draws on each value with a standard deviation near 26,
    // so 120 is a wide margin. The fixed seed makes the counts repeat from run to run.
    for (int count : seen) EXPECT_NEAR(count, 1000, 120);
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its minimum";
    EXPECT_EQ(Random::Range(5, 2), 5);
}

#include "engine/core/EnumNames.h"

namespace enumtest {
// AFTER continues from LATER, which makes it 11, and the gap from 2 to 9 has no names.
MORLATCH_ENUM(Sample, int, FIRST = 0, SECOND, LATER = 10, AFTER)
}

TEST(EnumNamesTest, NamesAndValuesFollowTheDeclaration) {
    using enumtest::Sample;
    EXPECT_EQ(ToString(Sample::SECOND), "SECOND");
    EXPECT_EQ(static_cast<int>(Sample::AFTER), 11);
    EXPECT_EQ(ToString(Sample::AFTER), "AFTER");
    Sample parsed = Sample::FIRST;
    EXPECT_TRUE(Parse("LATER", parsed));
    EXPECT_EQ(parsed, Sample::LATER);
    EXPECT_FALSE(Parse("later", parsed)) << "names are exact";
    EXPECT_EQ(ToString(static_cast<Sample>(5)), "") << "a value without a name";
    EXPECT_EQ(enumtest::SampleNames().size(), 4u);
}
