// The menu's night street: drawn behind every menu button, never over one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/host/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawOrder.h"

using namespace engine;

namespace {

TEST(MenuBackdrop, ItsShadesAreDrawnBehindTheButtons) {
    HeadlessHost host;
    ASSERT_TRUE(host.LoadScene("MENU"));
    host.Step(2);
    ASSERT_NE(GameObject::Find("MenuBackdrop"), nullptr);
    // Position in this list stands for depth: a graphic further along is drawn later, so on top.
    // The iterators compared below stay valid because the vector is not changed again.
    const std::vector<Graphic*> order = UiDrawOrder::Collect(*World::current);
    // A missing object, or one without a Graphic, searches for nullptr and yields end(), which the
    // caller's ASSERT_NE turns into a failure.
    const auto position = [&](const char* object) {
        const GameObject* found = GameObject::Find(object);
        EXPECT_NE(found, nullptr) << object;
        return std::find(order.begin(), order.end(), found ? found->GetComponent<Graphic>() : nullptr);
    };
    auto lastShade = order.begin();
    for (const char* shade : {"bd_shade0", "bd_shade1", "bd_shade2", "bd_shade3", "bd_shade4", "bd_shade5"}) {
        const auto drawn = position(shade);
        ASSERT_NE(drawn, order.end()) << shade << " is drawn";
        // Keeps the topmost shade: with shades at 0, 3 and 5, a button must sit at 6 or later.
        lastShade = std::max(lastShade, drawn);
    }
    int buttons = 0;
    for (auto drawn = order.begin(); drawn != order.end(); ++drawn) {
        if (!(*drawn)->GetComponent<Button>()) continue;
        ++buttons;
        EXPECT_GT(drawn, lastShade) << (*drawn)->gameObject().name() << " is drawn over the backdrop";
    }
    // Without this, a menu that draws no buttons would pass the loop unchecked.
    EXPECT_GT(buttons, 0) << "the menu's buttons are drawn";
}

}  // namespace
