// Same seed and script, same log; another seed, another log.
#include "HostFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine::test {
namespace {

// Draws from the game's random source every frame and logs it, as enemy decisions and item places do.
class Dice : public Component {
public:
    void Update() override {
        if (Time::frameCount % 7 == 0)
            Log::Info("roll " + std::to_string(Random::Range(0, 1000)) + " at " +
                      std::to_string(Random::value()));
    }
};

class DeterminismTest : public HostTest {
protected:
    std::string Play(uint64_t seed) {
        HeadlessOptions options;
        options.seed = seed;
        HeadlessHost& host = MakeHost(options);
        EXPECT_TRUE(host.LoadScene("Start"));
        GameObject::Find("WorldRoot")->AddComponent<Dice>();
        const ScriptResult result = host.Run("wait 1\nprint frame\nframes 10\nprint time");
        EXPECT_TRUE(result.passed()) << result.message;
        std::string text = LogText();
        host_.reset();
        return text;
    }
};

TEST_F(DeterminismTest, SameSeedSameOutput) {
    // Tables some modules read once per process log their first read; a fresh program always has that
    // first read, so compare runs that both come after it.
    Play(41);
    const std::string first = Play(42);
    const std::string second = Play(42);
    EXPECT_NE(first.find("roll "), std::string::npos);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, Play(43));
}

}  // namespace
}  // namespace engine::test
