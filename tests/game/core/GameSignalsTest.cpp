/*
 * Exercises the two ways game code passes signals: button keys answered by one handler, and events
 * heard by a list of listeners. Keys live in a registry shared by the whole process and are tied
 * to an owner's address, while events are plain objects with numbered subscriptions. Both are also
 * changed from inside their own callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/GameEvent.h"
#include "src/core/UiKeys.h"

namespace {

// ---- UI keys ----

class UiKeysTest : public ::testing::Test {
protected:
    // The handlers capture the fixture, so they must leave the shared registry before it is
    // destroyed.
    void TearDown() override {
        UiKeys::UnregisterAll(&menu);
        UiKeys::UnregisterAll(&window);
    }
    // These two serve as owners through their addresses; their values are not used.
    int menu = 0;
    int window = 0;
    std::vector<std::string> pressed;
};

TEST_F(UiKeysTest, TheNewestOwnerAnswersUntilItEnds) {
    UiKeys::Register("playsettings_clickplay", &menu, [this](engine::GameObject*) { pressed.push_back("menu"); });
    // The same key in another letter case, so it covers the menu's handler until the window's keys
    // are dropped.
    UiKeys::Register("PlaySettings_ClickPlay", &window, [this](engine::GameObject*) { pressed.push_back("window"); });
    EXPECT_TRUE(UiKeys::Dispatch("PLAYSETTINGS_CLICKPLAY", nullptr));
    UiKeys::UnregisterAll(&window);
    EXPECT_TRUE(UiKeys::Dispatch("playsettings_clickplay", nullptr));
    UiKeys::UnregisterAll(&menu);
    EXPECT_FALSE(UiKeys::Dispatch("playsettings_clickplay", nullptr));
    EXPECT_EQ(pressed, (std::vector<std::string>{"window", "menu"}));
}

// A button that closes its own window (and so drops its keys) while it is being answered.
TEST_F(UiKeysTest, AHandlerMayEndItsOwnOwner) {
    UiKeys::Register("close", &window, [this](engine::GameObject*) {
        UiKeys::UnregisterAll(&window);
        // Still uses the captured `this` after its registration is gone, so Dispatch has to keep
        // the handler alive until it returns.
        pressed.push_back("closed");
    });
    EXPECT_TRUE(UiKeys::Dispatch("close", nullptr));
    EXPECT_FALSE(UiKeys::Has("close"));
    EXPECT_EQ(pressed, (std::vector<std::string>{"closed"}));
}

// ---- game events ----

TEST(GameEventTest, EveryListenerHearsWithTheArguments) {
    GameEvent<int, std::string> event;
    std::vector<std::string> heard;
    event.Subscribe([&](int n, std::string s) { heard.push_back("a" + std::to_string(n) + s); });
    event.Subscribe([&](int n, std::string s) { heard.push_back("b" + std::to_string(n) + s); });
    event.Raise(3, "x");
    EXPECT_EQ(heard, (std::vector<std::string>{"a3x", "b3x"}));
}

TEST(GameEventTest, ASubscriptionEndsWithItsOwner) {
    GameEvent<> event;
    int calls = 0;
    {
        GameEventSubscription subscription(event, [&] { ++calls; });
        event.Raise();
        // The subscription passes to `moved`, and the emptied object must neither end it nor end
        // it twice: one call before the move, one after, none once the block closes.
        GameEventSubscription moved = std::move(subscription);
        event.Raise();
    }
    event.Raise();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(event.listenerCount(), 0u);
}

// Listeners added or removed while the event is raised take effect from the next raise.
TEST(GameEventTest, ChangesDuringARaiseWaitForTheNextOne) {
    GameEvent<> event;
    std::vector<std::string> heard;
    // Captured by reference because the id is not known until the second Subscribe below returns.
    int second = 0;
    event.Subscribe([&] {
        heard.push_back("first");
        event.Unsubscribe(second);
        event.Subscribe([&] { heard.push_back("late"); });
    });
    second = event.Subscribe([&] { heard.push_back("second"); });
    event.Raise();
    // The removed listener is skipped within this same raise, while the added one is not yet
    // called.
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    heard.clear();
    event.Raise();
    // The second raise ends an id that is already gone, which must do no harm, and adds another
    // "late" that is not heard yet, hence one and not two.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
}

}  // namespace
