/*
 * Checks that a button's answer to IsInteractable follows the canvas groups above it. One button
 * starts under panelA, a group there is switched off, and the button is moved to panelB and back
 * before the group is destroyed. Each change is followed by a frame before the button is asked
 * again.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;
using namespace engine::test;

namespace {

// A button keeps the canvas groups above it between frames; it must still follow groups that come,
// go or move while it lives.
class SelectableGroupsTest : public UiFixture {
protected:
    void SetUp() override {
        Canvas& canvas = MakeCanvas("hud");
        panelA = &Element("panelA", canvas, {0.f, 0.f, 500.f, 500.f});
        panelB = &Element("panelB", canvas, {500.f, 0.f, 500.f, 500.f});
        Image& image = ImageElement("button", *panelA->GetComponent<RectTransform>(), {0.f, 0.f, 100.f, 100.f});
        button = &image.gameObject().AddComponent<Button>();
        Frame();
    }
    GameObject* panelA = nullptr;
    GameObject* panelB = nullptr;
    Button* button = nullptr;
};

TEST_F(SelectableGroupsTest, FollowsGroupsAddedDestroyedAndParentsChanged) {
    ASSERT_TRUE(button->IsInteractable());
    CanvasGroup& lockA = panelA->AddComponent<CanvasGroup>();
    // The button's own flag is left alone throughout, so each false below can come only from this
    // group.
    lockA.interactable = false;
    Frame();
    EXPECT_FALSE(button->IsInteractable()) << "a group added above the button";

    // panelB never gets a group, so nothing above the button blocks it there.
    button->transform().SetParent(&panelB->transform(), false);
    Frame();
    EXPECT_TRUE(button->IsInteractable()) << "moved out from under the group";

    button->transform().SetParent(&panelA->transform(), false);
    Frame();
    EXPECT_FALSE(button->IsInteractable()) << "moved back under it";

    Object::Destroy(lockA);
    Frame();
    EXPECT_TRUE(button->IsInteractable()) << "the group destroyed";
}

}  // namespace
