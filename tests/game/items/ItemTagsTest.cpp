// The tags the game's live items carry, on the real catalogue: whoever reacts to a thrown or carried
// item tells the kinds apart by them.
#include <gtest/gtest.h>

#include "app/host/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/serialize/SceneLoader.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PuzleItemBehaviour.h"

using namespace engine;

namespace {

// The hut window's break trigger and the enemy's head know the rugby ball by "Balon"; every other
// carryable item is a "PuzleItem" to the head.
TEST(ItemTags, TheRugbyBallIsTheBalonAndTheRestArePuzleItems) {
    HeadlessHost host;
    ASSERT_NE(Instantiate("managers/InteractableItemsManager"), nullptr);
    host.Step();  // the catalogue creates its live items when it starts
    ASSERT_NE(InteractableItemsManager::instance, nullptr);
    const auto& items = InteractableItemsManager::instance->puzleItemInstances;
    ASSERT_FALSE(items.empty());
    bool ballSeen = false;
    for (const Ref<PuzleItemBehaviour>& item : items) {
        ASSERT_TRUE(item);
        const bool ball = item->itemName == PuzleItemName::BALON_RUGBY;
        ballSeen = ballSeen || ball;
        EXPECT_EQ(item->gameObject().tag(), ball ? "Balon" : "PuzleItem") << ToString(item->itemName);
    }
    EXPECT_TRUE(ballSeen) << "the catalogue has a live rugby ball";
}

}  // namespace
