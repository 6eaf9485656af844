// The machines test map in a headless host: what the scenarios cannot see (the enemy's noise, a kart
// body driven into the scaffold at chosen speeds).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/host/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "src/core/GameEvents.h"
#include "engine/ui/Image.h"
#include "src/items/PuzlesManager.h"
#include "src/machines/SpriteOutlineBehaviour.h"

using namespace engine;

class MachinesTestMap : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<HeadlessHost>(HeadlessOptions{});
        ASSERT_TRUE(host->LoadScene("machines_test"));
        host->Step(10);
        listener = GameEvents::noise.Subscribe([this](Vector3 at, float strength, std::string) {
            noises.push_back({at, strength});
        });
    }
    void TearDown() override {
        GameEvents::noise.Unsubscribe(listener);
        host.reset();
    }
    void Play(const char* script) {
        const ScriptResult result = host->Run(script);
        ASSERT_EQ(result.status, ScriptResult::Status::Passed) << result.message;
    }
    struct Noise {
        Vector3 at;
        float strength;
    };
    std::unique_ptr<HeadlessHost> host;
    std::vector<Noise> noises;
    int listener = 0;
};

// Only a wrong identity card is loud: the enemy hears 15 at the reader; an item that is no card and
// the right card make no noise of the reader's.
TEST_F(MachinesTestMap, OnlyAWrongCardMakesNoiseAtTheReader) {
    const Vector3 reader = GameObject::Find("card_reader")->transform().position();
    auto readerNoises = [&] {
        int count = 0;
        for (const Noise& n : noises)
            if ((n.at - reader).magnitude() < 0.01f) {
                EXPECT_FLOAT_EQ(n.strength, 15.f);
                ++count;
            }
        return count;
    };
    Play("interact PuzleItem_OilCan\nwait 0.2\ninteract card_reader");
    EXPECT_EQ(readerNoises(), 0);
    Play("drop-item\ninteract PuzleItem_IdCard2\nwait 0.2\ninteract card_reader");
    EXPECT_EQ(readerNoises(), 1);
    Play("drop-item\ninteract PuzleItem_IdCard1\nwait 0.2\ninteract card_reader\nexpect completed.USE_CARD true");
    EXPECT_EQ(readerNoises(), 1);
}

// The kart breaks the scaffold only above speed 10: slower it passes through and nothing happens.
TEST_F(MachinesTestMap, TheScaffoldBreaksOnlyAboveTheKartSpeedLimit) {
    struct Case {
        float speed;
        bool breaks;
    };
    const Case cases[] = {{6.f, false}, {9.5f, false}, {14.f, true}};
    GameObject* scaffold = GameObject::Find("scaffold");
    ASSERT_NE(scaffold, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        GameObject& kart = GameObject::Create("kart");
        kart.SetTag("Kart");
        kart.transform().SetPosition({5.f, 1.f, 4.5f});
        kart.AddComponent<BoxCollider>().size = {0.6f, 0.4f, 0.6f};
        Rigidbody& body = kart.AddComponent<Rigidbody>();
        body.useGravity = false;
        Physics::SyncTransforms();
        body.SetVelocity({0.f, 0.f, c.speed});
        noises.clear();
        host->Step(30);
        const bool broken = !scaffold->activeSelf();
        EXPECT_EQ(broken, c.breaks);
        EXPECT_EQ(PuzlesManager::instance->IsCompleted(PuzleName::BREAK_STRUCTURE1), c.breaks);
        EXPECT_EQ(noises.size(), c.breaks ? 1u : 0u);
        if (!noises.empty()) {
            EXPECT_FLOAT_EQ(noises[0].strength, 8.f);
        }
        GameObject::Destroy(kart);
        host->Step(1);
    }
}

// A highlighted icon: outlined in its colour while its outline component is active, plain after.
TEST_F(MachinesTestMap, AnOutlinedIconIsOutlinedOnlyWhileActive) {
    GameObject& icon = GameObject::Create("icon");
    auto& image = icon.AddComponent<Image>();
    icon.SetActive(false);
    auto& outline = icon.AddComponent<SpriteOutlineBehaviour>();
    outline.colour = Color{1.f, 0.6f, 0.f, 1.f};
    icon.SetActive(true);
    host->Step(1);
    EXPECT_FLOAT_EQ(image.outline, SpriteOutlineBehaviour::kOutline);
    EXPECT_FLOAT_EQ(image.outlineColor.g, 0.6f);
    image.outline = 0.f;  // something else turned it off: the next frame puts it back
    host->Step(1);
    EXPECT_FLOAT_EQ(image.outline, SpriteOutlineBehaviour::kOutline);
    icon.SetActive(false);
    EXPECT_FLOAT_EQ(image.outline, 0.f);
}
