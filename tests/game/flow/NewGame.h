#pragma once
// A new game started the way a player starts one: the start-up chain to the menu, Play, and the
// neighbourhood once its fade-in is over.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/HeadlessHost.h"

class NewGame : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<engine::HeadlessHost>();
        ASSERT_TRUE(host->LoadScene(0));
        Run("wait 12\nexpect-scene 2\nslide-age 1 30 0\nclick age_clickagree\nclick playsettings_clickopen\nclick playsettings_clickplay\nwait 6.2\nexpect-scene 3\nexpect loading "
            "false");
    }
    void TearDown() override { host.reset(); }

    void Run(const std::string& script) {
        const engine::ScriptResult result = host->Run(script);
        ASSERT_TRUE(result.passed()) << result.message;
    }
    std::string Probe(const char* name) { return host->Probe(name); }

    std::unique_ptr<engine::HeadlessHost> host;
};
