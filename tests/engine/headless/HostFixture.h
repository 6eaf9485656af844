/*
 * Gives host tests a HeadlessHost that reads the fixture content folder, by pointing an
 * environment variable there for the life of each test. Tests call MakeHost before they use host_
 * or LogText.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/host/HeadlessHost.h"

namespace engine::test {

// The source tree's test fixtures.
inline std::string FixturesFolder() { return std::string(MORLATCH_CONTENT_DIR) + "/../tests/fixtures"; }

// A headless host over the small content folder tests/fixtures/headless (engine types only).
class HostTest : public ::testing::Test {
protected:
    HostTest() {
        const char* previous = std::getenv("MORLATCH_CONTENT_DIR");
        // Copied at once, since the setenv below may invalidate the pointer from getenv.
        previousContent_ = previous ? previous : "";
        setenv("MORLATCH_CONTENT_DIR", (FixturesFolder() + "/headless").c_str(), 1);
    }
    ~HostTest() override {
        // The host goes first, while the variable still names the folder it was made with.
        host_.reset();
        if (previousContent_.empty())
            unsetenv("MORLATCH_CONTENT_DIR");
        else
            setenv("MORLATCH_CONTENT_DIR", previousContent_.c_str(), 1);
    }

    HeadlessHost& MakeHost(HeadlessOptions options = {}) {
        // Ends the old host before the new one is constructed; assignment alone would let both
        // exist for a moment.
        host_.reset();
        host_ = std::make_unique<HeadlessHost>(options);
        return *host_;
    }

    std::string LogText() const {
        std::string text;
        for (const auto& line : host_->log())
            text += std::string("[") + Log::LevelLetter(line.level) + "] " + line.text + "\n";
        return text;
    }

    std::unique_ptr<HeadlessHost> host_;

private:
    std::string previousContent_;
};

}  // namespace engine::test
