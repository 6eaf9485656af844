#pragma once
// The items test map loaded in a headless host (it starts its own gameplay as a new game on the hut's
// puzzles), with helpers to reach its objects, hold items and read what the game played.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/HeadlessHost.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "src/flow/GamePlayController.h"
#include "src/hud/MessagesManager.h"
#include "src/items/ContainerBehaviour.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/ItemHolderSceneController.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/items/PuzlesManager.h"
#include "src/player/PlayerController.h"
#include "src/player/SimpleSmoothMouseLook.h"

class ItemsTestMap : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HeadlessOptions options;
        options.seed = seed;
        host = std::make_unique<engine::HeadlessHost>(options);
        ASSERT_TRUE(host->LoadScene("items_test"));
        host->Step(10);
        ASSERT_NE(InteractableItemsManager::instance, nullptr);
        ASSERT_NE(PuzlesManager::instance, nullptr);
        ASSERT_NE(GamePlayController::instance, nullptr);
        ASSERT_NE(PlayerController::instance, nullptr);
    }
    void TearDown() override { host.reset(); }

    InteractableItemsManager& catalogue() { return *InteractableItemsManager::instance; }
    PuzlesManager& puzles() { return *PuzlesManager::instance; }
    GamePlayController& gameplay() { return *GamePlayController::instance; }
    PuzleItemBehaviour& item(PuzleItemName name) {
        PuzleItemBehaviour* found = catalogue().GetPuzleItem(name);
        EXPECT_NE(found, nullptr) << ToString(name);
        return *found;
    }
    PuzleItemData& data(PuzleItemName name) { return *catalogue().GetPuzleItemData(name); }
    template <class T>
    T& Get(const std::string& object) {
        engine::GameObject* found = engine::GameObject::Find(object);
        EXPECT_NE(found, nullptr) << object;
        T* component = found ? found->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << object;
        return *component;
    }
    ContainerBehaviour& door(const std::string& object) { return Get<ContainerBehaviour>(object); }

    // Takes an item as the interact press on it does, and lets it reach the hand.
    void Take(PuzleItemName name) {
        item(name).Interact();
        host->Step(20);
    }
    PuzleItemName Held() {
        const PuzleItemBehaviour* held = PlayerHand::Carrying() ? PlayerHand::Current() : nullptr;
        return held ? held->itemName : PuzleItemName::NONE;
    }
    std::string Message() { return MessagesManager::instance ? MessagesManager::instance->shownText() : ""; }
    int Plays(const char* group) { return engine::AudioManager::Get().PlayCount(group); }

    // Puts the body at `at` facing `yaw` degrees with the view pitched by `pitch`, and lets the view
    // ray pick what it sees.
    void Place(engine::Vector3 at, float yaw, float pitch = 0.f) {
        PlayerController::instance->transform().SetPosition(at);
        SimpleSmoothMouseLook::instance->desiredX = yaw;
        SimpleSmoothMouseLook::instance->desiredY = pitch;
        engine::Physics::SyncTransforms();
        host->Step(30);
    }

    // Everything the map does for a change of map, in the order the gameplay controller runs it, with
    // the same catalogue: record, park, then the next map's placing.
    void ChangeMap(GameScene next) {
        catalogue().FinishGameplayScene();
        catalogue().OnGameplaySceneClosed();
        gameplay().scene = next;
        catalogue().Initialize(next, ItemHolderSceneController::instance->itemHolders, false);
        host->Step();
    }

    uint64_t seed = 1;
    std::unique_ptr<engine::HeadlessHost> host;
};
