#pragma once
// The player test map loaded in a headless host, with helpers to place the player and read what
// the game played. Shared by the player and HUD suites.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/HeadlessHost.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "src/hud/GameUIManager.h"
#include "src/player/CameraMoveAnimation.h"
#include "src/player/PlayerController.h"
#include "src/player/PlayerInteraction.h"
#include "src/player/SimpleSmoothMouseLook.h"

class PlayerTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<engine::HeadlessHost>(options);
        ASSERT_TRUE(host->LoadScene("player_test"));
        host->Step(10);  // settle on the floor
        ASSERT_NE(PlayerController::instance, nullptr);
        ASSERT_NE(SimpleSmoothMouseLook::instance, nullptr);
        ASSERT_NE(GameUIManager::instance, nullptr);
        ASSERT_NE(PlayerInteraction::instance, nullptr);
    }
    void TearDown() override { host.reset(); }

    PlayerController& player() { return *PlayerController::instance; }
    SimpleSmoothMouseLook& look() { return *SimpleSmoothMouseLook::instance; }
    GameUIManager& hud() { return *GameUIManager::instance; }
    engine::Vector3 position() { return player().transform().position(); }

    // Puts the body at `at` facing `yaw` degrees, lets it settle and the rig catch up with the eyes.
    void Place(engine::Vector3 at, float yaw = 0.f, float pitch = 0.f, int frames = 30) {
        player().transform().SetPosition(at);
        look().desiredX = yaw;
        look().desiredY = pitch;
        engine::Physics::SyncTransforms();
        host->Step(frames);
    }

    void Run(const std::string& script) {
        const engine::ScriptResult result = host->Run(script);
        ASSERT_TRUE(result.passed()) << result.message;
    }

    // The camera's head bob, as the look rig prefab gives it, on the map's camera unless the map has
    // its own.
    CameraMoveAnimation& HeadBob() {
        if (!CameraMoveAnimation::instance) {
            engine::GameObject& camera = player().childCam->gameObject();
            camera.AddComponent<engine::Animator>().SetController(
                engine::AnimationLibrary::Controller("camera_move"));
            camera.AddComponent<CameraMoveAnimation>();
        }
        EXPECT_NE(CameraMoveAnimation::instance->anim.get(), nullptr);
        return *CameraMoveAnimation::instance;
    }

    engine::NullAudioBackend& audio() {
        auto* backend = dynamic_cast<engine::NullAudioBackend*>(&engine::AudioManager::Get().backend());
        EXPECT_NE(backend, nullptr);
        return *backend;
    }

    engine::HeadlessOptions options;  // a fixture may change the step or the screen before SetUp
    std::unique_ptr<engine::HeadlessHost> host;
};
