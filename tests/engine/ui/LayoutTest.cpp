/*
 * Checks screen geometry, image filling, sprite lookup and list stacking against values worked out
 * by hand. Most tests build a small tree under one canvas, set anchor, pivot and size fields, and
 * read back rectangles in screen pixels with y growing upwards. No test here steps a frame:
 * rectangles follow the fields as soon as they are set, while a layout group moves its children
 * when Rebuild is called. The sprite names are state shared by the whole process, so the test that
 * loads tables ends by resetting them.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SpriteLibrary.h"

using namespace engine;
using namespace engine::test;

namespace {

// Compares field by field with a small tolerance, since canvas scale and anchors multiply floats.
// The checks don't stop at the first mismatch, so one failure shows which of the four values are
// off.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, CanvasScaleBlendsWidthAndHeightRatios) {
    struct Case {
        int width, height;
        float match;
        CanvasScaleMode mode;
        float expected;
    };
    // The expected values fit a 1920 x 1080 reference and a blend of the ratios by powers, not a
    // plain average. For 1080 x 1920 the ratios are 0.5625 and 1.7778: their average would be
    // 1.17, but the square root of their product is 1. For 2400 x 1080 at 0.5 it is sqrt(1.25 *
    // 1), about 1.118.
    const Case cases[] = {
        {1920, 1080, 0.5f, CanvasScaleMode::ScaleWithScreenSize, 1.f},
        {960, 540, 0.5f, CanvasScaleMode::ScaleWithScreenSize, 0.5f},
        // A portrait phone: the width shrinks as much as the height grows, so they cancel out.
        {1080, 1920, 0.5f, CanvasScaleMode::ScaleWithScreenSize, 1.f},
        {1080, 1920, 0.f, CanvasScaleMode::ScaleWithScreenSize, 0.5625f},
        {1080, 1920, 1.f, CanvasScaleMode::ScaleWithScreenSize, 1920.f / 1080.f},
        {2400, 1080, 0.5f, CanvasScaleMode::ScaleWithScreenSize, std::sqrt(2400.f / 1920.f)},
        {2400, 1080, 0.5f, CanvasScaleMode::ConstantPixelSize, 2.f},
    };
    Canvas& canvas = MakeCanvas("hud");
    // Set for all cases but used by ConstantPixelSize alone; the other rows would be off if it
    // leaked into them.
    canvas.constantScaleFactor = 2.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        canvas.matchWidthOrHeight = c.match;
        canvas.scaleMode = c.mode;
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4f);
        // The canvas size is in units, so units times scale must give the pixels back: 960 pixels
        // at scale 0.5 make a canvas 1920 units wide.
        EXPECT_NEAR(canvas.size().x * c.expected, static_cast<float>(c.width), 1e-2f);
    }
}

TEST_F(LayoutTest, AnchorsPivotAndScalePlaceNestedElementsOnScreen) {
    Screen::SetSize(960, 540);  // canvas scale 0.5
    Canvas& canvas = MakeCanvas("hud");
    GameObject& panelObject = GameObject::Create("panel", &canvas.transform());
    RectTransform& panel = RectTransform::Of(panelObject);
    panel.StretchToParent();
    panel.sizeDelta = {-100.f, -100.f};  // 50 units in from every edge
    // In units the panel is 1920 - 100 = 1820 by 1080 - 100 = 980, starting at (50, 50). Halved by
    // the canvas scale, that gives these pixels.
    ExpectRect(panel.screenRect(), {25.f, 25.f, 910.f, 490.f});

    GameObject& badgeObject = GameObject::Create("badge", &panelObject.transform());
    RectTransform& badge = RectTransform::Of(badgeObject);
    badge.anchorMin = badge.anchorMax = {1.f, 1.f};
    badge.pivot = {1.f, 1.f};
    badge.sizeDelta = {200.f, 100.f};
    badge.anchoredPosition = {-10.f, -10.f};
    // The panel's top-right corner is at (935, 515) pixels. The offset of -10 units is 5 pixels,
    // which puts the badge's pivot at (930, 510), and its 100 x 50 pixels extend left and down
    // from there.
    ExpectRect(badge.screenRect(), {830.f, 460.f, 100.f, 50.f});

    // Scaling keeps the pivot (the top-right corner) in place.
    badgeObject.transform().SetLocalScale({2.f, 2.f, 1.f});
    ExpectRect(badge.screenRect(), {730.f, 410.f, 200.f, 100.f});
    // The canvas scale 0.5 times the local scale 2.
    EXPECT_EQ(badge.pixelsPerUnit(), Vector2(1.f, 1.f));

    // Local points are measured from the pivot, in the badge's own units: (800, 450) minus (930,
    // 510), at one pixel per unit.
    const Vector2 local = badge.ScreenToLocalPoint({800.f, 450.f});
    EXPECT_EQ(local, Vector2(-130.f, -60.f));
    EXPECT_EQ(badge.LocalToScreenPoint(local), Vector2(800.f, 450.f));
    EXPECT_EQ(badge.canvas(), &canvas);
}

TEST_F(LayoutTest, ObjectsWithoutRectTransformArePassedThrough) {
    Canvas& canvas = MakeCanvas("hud");
    // The image's anchors must resolve against the canvas, the nearest rectangle above it, as if
    // the group weren't there.
    GameObject& group = GameObject::Create("group", &canvas.transform());  // plain object
    Image& image = ImageElement("image", group.transform(), {100.f, 200.f, 50.f, 50.f});
    ExpectRect(image.rectTransform().screenRect(), {100.f, 200.f, 50.f, 50.f});
}

TEST_F(LayoutTest, ImageFillShowsThePartItsMethodAndOriginSay) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 point;
        bool filled;
    };
    // Points are fractions of the rectangle from its bottom-left corner. Horizontal origin 1 with
    // amount 0.3 fills x from 0.7 to 1. Clockwise from the bottom goes left, up, then right: (0.9,
    // 0.45) lies about 277 of 360 degrees round, or 0.77, just past an amount of 0.75, and (0.1,
    // 0.45) lies at about 0.23, within 0.3.
    const Case cases[] = {
        {"horizontal from the left, inside", FillMethod::Horizontal, 0, true, 0.3f, {0.2f, 0.5f}, true},
        {"horizontal from the left, beyond", FillMethod::Horizontal, 0, true, 0.3f, {0.4f, 0.5f}, false},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, true},
        {"horizontal from the right, left part", FillMethod::Horizontal, 1, true, 0.3f, {0.2f, 0.5f}, false},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.5f, {0.5f, 0.9f}, true},
        {"radial from the top, clockwise, upper right", FillMethod::Radial360, 2, true, 0.25f, {0.75f, 0.75f}, true},
        {"radial from the top, clockwise, upper left", FillMethod::Radial360, 2, true, 0.25f, {0.25f, 0.75f}, false},
        {"radial from the top, counter-clockwise", FillMethod::Radial360, 2, false, 0.25f, {0.25f, 0.75f}, true},
        {"radial from the bottom, three quarters", FillMethod::Radial360, 0, true, 0.75f, {0.9f, 0.45f}, false},
        {"radial from the bottom, left", FillMethod::Radial360, 0, true, 0.3f, {0.1f, 0.45f}, true},
        {"empty shows nothing", FillMethod::Radial360, 0, true, 0.f, {0.5f, 0.1f}, false},
    };
    Canvas& canvas = MakeCanvas("hud");
    Image& image = ImageElement("loader", canvas, {0.f, 0.f, 100.f, 100.f});
    image.type = ImageType::Filled;
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        EXPECT_EQ(image.IsFilledAt(c.point), c.filled) << c.name;
    }
    // The setter limits the amount to 1, and the stored field shows it.
    image.SetFillAmount(7.f);
    EXPECT_EQ(image.fillAmount, 1.f);
    image.type = ImageType::Simple;
    // Written to the field directly. A simple image ignores the fill amount, so even 0 leaves it
    // fully shown.
    image.fillAmount = 0.f;
    EXPECT_TRUE(image.IsFilledAt({0.5f, 0.5f}));
}

TEST_F(LayoutTest, NativeSizeAndPreservedAspectFollowTheSprite) {
    Canvas& canvas = MakeCanvas("hud");
    Image& image = ImageElement("icon", canvas, {0.f, 0.f, 10.f, 10.f});
    image.SetSprite("rounded_rect");  // 128 x 64
    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform().size(), Vector2(128.f, 64.f));

    // Stretched across a 400-wide parent, native size still gives the sprite's size.
    RectTransform& rt = image.rectTransform();
    // With anchors spanning the parent, sizeDelta is added to the parent's width, so native size
    // has to store 128 - 400 = -272 there rather than 128.
    rt.anchorMin = {0.f, 0.f};
    rt.anchorMax = {1.f, 0.f};
    rt.sizeDelta = Vector2::zero();
    GameObject& parent = Element("parent", canvas, {0.f, 0.f, 400.f, 400.f});
    image.transform().SetParent(&parent.transform(), false);
    image.SetNativeSize();
    EXPECT_EQ(rt.size(), Vector2(128.f, 64.f));

    rt.sizeDelta = {-200.f, 200.f};  // 200 x 200 box for a 2:1 sprite
    image.preserveAspect = true;
    // The width limits the fit: 200 wide at 2:1 is 100 high, and the 100 units left over are split
    // evenly, 50 below and 50 above.
    ExpectRect(image.drawRect(), {0.f, 50.f, 200.f, 100.f});
}

TEST_F(LayoutTest, UnknownSpriteWarnsOnceAndDrawsAPlainRectangle) {
    LogCapture log;
    Canvas& canvas = MakeCanvas("hud");
    Image& a = ImageElement("a", canvas, {0.f, 0.f, 10.f, 10.f});
    Image& b = ImageElement("b", canvas, {0.f, 0.f, 10.f, 10.f});
    a.SetSprite("no_such_sprite");
    b.SetSprite("no_such_sprite");
    // Two images ask for the same missing name, yet the warning is given once per name, not once
    // per image.
    EXPECT_EQ(log.Count("Unknown sprite 'no_such_sprite'"), 1);
    EXPECT_EQ(a.spriteInfo(), nullptr);
    a.SetSprite("pause");
    ASSERT_NE(a.spriteInfo(), nullptr);
    EXPECT_EQ(a.spriteInfo()->shape, SpriteShape::Pause);
}

TEST(SpriteLibraryTest, ContentSpritesLoadOrTheFileIsRejectedWhole) {
    // Shape names are accepted in either letter case here, and "pause" leaves out size and
    // rotation, which are optional.
    const auto ok = SpriteLibrary::LoadText(
        R"({"sprites": {"badge": {"shape": "star", "size": [32, 48], "rotation": 90},
                        "pause": {"shape": "Rect"}}})",
        "tables/sprites.json");
    EXPECT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(ok.sprites, 2);
    ASSERT_TRUE(SpriteLibrary::Has("badge"));
    EXPECT_EQ(SpriteLibrary::Find("badge")->shape, SpriteShape::Star);
    EXPECT_EQ(SpriteLibrary::Find("badge")->nativeSize, Vector2(32.f, 48.f));
    EXPECT_EQ(SpriteLibrary::Find("pause")->shape, SpriteShape::Rect);  // replaced

    // One bad sprite rejects the table, including the valid "fine" beside it. The error text
    // collects every fault of "wrong", so an author sees all three in one load.
    const auto bad = SpriteLibrary::LoadText(
        R"({"sprites": {"fine": {"shape": "circle"}, "wrong": {"shape": "blob", "size": [0, 4], "colour": 1}}})",
        "tables/sprites.json");
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("tables/sprites.json: sprite 'wrong' field 'shape': unknown shape \"blob\""),
              std::string::npos)
        << bad.error;
    EXPECT_NE(bad.error.find("sprite 'wrong' field 'size'"), std::string::npos);
    EXPECT_NE(bad.error.find("sprite 'wrong' field 'colour': unknown field"), std::string::npos);
    EXPECT_FALSE(SpriteLibrary::Has("fine"));
    EXPECT_FALSE(SpriteLibrary::LoadText("{", "x.json").ok);
    EXPECT_FALSE(SpriteLibrary::Load("/nonexistent/sprites.json").ok);

    // Reset drops the loaded names and also brings back the built-in "pause" that the table had
    // replaced.
    SpriteLibrary::Reset();
    EXPECT_FALSE(SpriteLibrary::Has("badge"));
    EXPECT_EQ(SpriteLibrary::Find("pause")->shape, SpriteShape::Pause);
}

TEST_F(LayoutTest, LayoutGroupStacksActiveChildrenAndFitsThem) {
    Canvas& canvas = MakeCanvas("hud");
    GameObject& list = Element("list", canvas, {0.f, 0.f, 300.f, 10.f});
    LayoutGroup& layout = list.AddComponent<LayoutGroup>();
    layout.spacing = 10.f;
    layout.padding = 5.f;
    RectTransform& a = RectTransform::Of(Element("a", list.transform(), {0.f, 0.f, 100.f, 40.f}));
    GameObject& hidden = Element("hidden", list.transform(), {0.f, 0.f, 100.f, 500.f});
    // Must come before Rebuild. A hidden child takes neither its 500 units nor a gap of spacing.
    hidden.SetActive(false);
    RectTransform& b = RectTransform::Of(Element("b", list.transform(), {0.f, 0.f, 200.f, 60.f}));
    layout.Rebuild();
    // The list started 10 high and is resized to 120: both paddings, the two visible children and
    // one gap.
    EXPECT_EQ(RectTransform::Of(list).size().y, 5.f + 40.f + 10.f + 60.f + 5.f);
    // Children are stacked from the top and centred across: x is (300 - 100) / 2 = 100. The list's
    // pivot is its bottom-left corner, so its new top is at 120.
    ExpectRect(a.screenRect(), {100.f, 120.f - 5.f - 40.f, 100.f, 40.f});
    // Its top is 5 + 40 + 10 = 55 below the list's top, which leaves y at 5, exactly the bottom
    // padding.
    ExpectRect(b.screenRect(), {50.f, 120.f - 55.f - 60.f, 200.f, 60.f});
}

}  // namespace
