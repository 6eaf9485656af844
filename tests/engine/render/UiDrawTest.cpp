/*
 * Checks the way from text and canvas elements to triangles. The text tests lay strings out
 * directly over a glyph atlas shared by the tests here. The canvas tests build elements under one
 * root, let UiCanvasPainter turn the world into a UiDrawList of commands, and then look at the
 * vertices that UiBatcher or a whole rendered frame makes from such commands. Lists are cleared
 * before they are painted again, so the counts cover one paint only.
 */
#include <algorithm>

#include "RenderFixture.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiBatcher.h"
#include "engine/render/UiCanvasPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::test;

namespace {

GlyphAtlas& Fonts() {
    // Built on first use and then kept, so the faces are loaded once for all tests. The lambda is
    // there because the faces have to be added after the atlas is constructed. Glyphs fetched by
    // an earlier test may already be in it.
    static GlyphAtlas atlas = [] {
        GlyphAtlas a;
        a.AddDefaultFaces();
        return a;
    }();
    return atlas;
}

TEST(TextLayoutTest, LatinAndChineseComeFromTheirFacesAndMissingGlyphsShowAQuestionMark) {
    GlyphAtlas& atlas = Fonts();
    // Fatal on purpose: the face indices 0 and 1 expected below mean nothing unless both faces
    // were loaded.
    ASSERT_EQ(atlas.faceCount(), 2) << "DejaVu Sans and WenQuanYi Micro Hei are installed by scripts/setup";
    EXPECT_EQ(atlas.FaceFor('A'), 0);
    EXPECT_EQ(atlas.FaceFor(0x0416), 0);  // Cyrillic Zhe
    EXPECT_EQ(atlas.FaceFor(0x4E2D), 1);  // 中
    // A private-use code point that neither face covers. FaceFor answers -1, yet Get still has to
    // return something visible, with the advance of the question mark.
    EXPECT_EQ(atlas.FaceFor(0x10FFFD), -1);
    const Glyph& missing = atlas.Get(0x10FFFD, 20);
    const Glyph& question = atlas.Get('?', 20);
    EXPECT_GT(missing.width, 0);
    EXPECT_EQ(missing.advance, question.advance);
    EXPECT_GT(atlas.Get(0x4E2D, 20).width, atlas.Get('i', 20).width);

    // Bold Latin comes from DejaVu Sans Bold (wider); Chinese has no bold face and stays regular.
    ASSERT_TRUE(atlas.hasBoldFace());
    EXPECT_GT(atlas.Get('W', 40, true).advance, atlas.Get('W', 40).advance);
    EXPECT_EQ(atlas.Get(0x4E2D, 40, true).advance, atlas.Get(0x4E2D, 40).advance);
    TextStyle bold;
    bold.fontSize = 30;
    bold.bold = true;
    TextStyle regular = bold;
    regular.bold = false;
    EXPECT_GT(TextLayout::Measure(atlas, "Jugar", bold).x, TextLayout::Measure(atlas, "Jugar", regular).x);
}

TEST(TextLayoutTest, WrapsAtSpacesAndBetweenChineseCharactersAndAligns) {
    GlyphAtlas& atlas = Fonts();
    TextStyle style;
    style.fontSize = 20;
    const float wordWidth = TextLayout::Measure(atlas, "alpha", style).x;
    // One and a half words wide: one "alpha" fits, two with a space between them do not, so three
    // words need three lines.
    const Rect narrow{0.f, 0.f, wordWidth * 1.5f, 200.f};

    // Glyph lines count from 0, hence the + 1. Style is captured by reference, so switching
    // style.wrap between calls changes what the next call measures.
    auto lines = [&](const char* text, const Rect& box) {
        int most = 0;
        for (const PlacedGlyph& g : TextLayout::Layout(atlas, text, box, style)) most = std::max(most, g.line);
        return most + 1;
    };
    EXPECT_EQ(lines("alpha alpha alpha", narrow), 3);
    EXPECT_EQ(lines("alpha\nalpha", Rect{0.f, 0.f, 1000.f, 200.f}), 2);
    EXPECT_EQ(lines("中文中文中文中文中文中文", Rect{0.f, 0.f, 70.f, 200.f}), 4);  // about 3 per line, no spaces needed
    style.wrap = false;
    EXPECT_EQ(lines("alpha alpha alpha", narrow), 1);
    style.wrap = true;

    // Alignment: centred text sits in the middle, right-aligned text ends at the right edge.
    const Rect box{100.f, 100.f, 400.f, 60.f};
    // Sets the alignment on the shared style and returns the left edge of the first glyph and the
    // right edge of the last, which spans the text as long as it stays on one line.
    auto span = [&](TextAnchor anchor) {
        style.alignment = anchor;
        const auto placed = TextLayout::Layout(atlas, "Hola", box, style);
        return std::make_pair(placed.front().screen.xMin(), placed.back().screen.xMax());
    };
    const auto left = span(TextAnchor::UpperLeft), centre = span(TextAnchor::MiddleCenter), right = span(TextAnchor::LowerRight);
    // The box runs from 100 to 500, so its middle is 300. The tolerance of 3 allows for glyph
    // quads that do not start or end exactly where the line does.
    EXPECT_NEAR(left.first, 100.f, 3.f);
    EXPECT_NEAR((centre.first + centre.second) * 0.5f, 300.f, 3.f);
    EXPECT_NEAR(right.second, 500.f, 3.f);
    // E4 B8 AD carries the bits 4, 38 and 2D, which join to 0x4E2D. FF can neither start nor
    // continue a UTF-8 sequence, so it becomes the replacement character U+FFFD instead of being
    // dropped or ending the text.
    EXPECT_EQ(TextLayout::DecodeUtf8("a\xE4\xB8\xAD\xFF"), (std::vector<uint32_t>{'a', 0x4E2D, 0xFFFD}));
}

class CanvasPaintTest : public RenderFixture {
protected:
    CanvasPaintTest() {
        // Replaces the 1280 x 720 of the base fixture. At this size the canvas scale is 1, so
        // element rects and painted rects have the same numbers.
        Screen::SetSize(1920, 1080);
        GameObject& root = GameObject::Create("hud");
        RectTransform::Of(root);
        canvas = &root.AddComponent<Canvas>();
    }
    GameObject& Element(const std::string& name, Transform& parent, Rect rect) {
        GameObject& object = GameObject::Create(name, &parent);
        RectTransform& rt = RectTransform::Of(object);
        // With anchors and pivot all at (0, 0), the position is a plain offset from the parent's
        // corner and sizeDelta is the full size, so the rect passed in reads as it will be
        // painted.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.f, 0.f};
        rt.anchoredPosition = rect.position();
        rt.sizeDelta = rect.size();
        return object;
    }
    Canvas* canvas = nullptr;
};

TEST_F(CanvasPaintTest, ImagesAndTextsPaintInDrawOrderWithSpritesFillsAndCanvasScale) {
    Image& button = Element("button", canvas->transform(), {100.f, 100.f, 300.f, 80.f}).AddComponent<Image>();
    button.sprite = "rounded_rect";
    button.color = Color{0.2f, 0.4f, 0.8f, 1.f};
    Text& label = Element("label", button.transform(), {0.f, 0.f, 300.f, 80.f}).AddComponent<Text>();
    label.text = "Jugar 开始";
    label.fontSize = 30;
    label.bold = true;
    Image& ring = Element("ring", canvas->transform(), {600.f, 100.f, 64.f, 64.f}).AddComponent<Image>();
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillAmount = 0.25f;
    Element("hidden", canvas->transform(), {0.f, 0.f, 50.f, 50.f}).AddComponent<Image>().gameObject().SetActive(false);

    UiDrawList list;
    UiCanvasPainter::Paint(world, list);
    // Four elements but three commands: the inactive one paints nothing. The order is button,
    // label, ring.
    ASSERT_EQ(list.commands().size(), 3u);
    const auto& first = list.commands()[0];
    EXPECT_EQ(first.kind, UiDrawList::Command::Kind::Rect);
    EXPECT_EQ(first.sprite.shape, static_cast<int>(SpriteShape::RoundedRect));
    EXPECT_EQ(first.rect, (Rect{100.f, 100.f, 300.f, 80.f}));
    EXPECT_EQ(list.commands()[1].kind, UiDrawList::Command::Kind::Text);
    EXPECT_EQ(list.commands()[1].style.fontSize, 30);
    EXPECT_TRUE(list.commands()[1].style.bold);
    // The command carries the fill method as a number; Radial360 arrives as 3.
    EXPECT_EQ(list.commands()[2].sprite.fillMode, 3);
    EXPECT_FLOAT_EQ(list.commands()[2].sprite.fillAmount, 0.25f);

    // Half the reference resolution: everything, text size included, halves.
    Screen::SetSize(960, 540);
    list.Clear();
    UiCanvasPainter::Paint(world, list);
    EXPECT_EQ(list.commands()[0].rect, (Rect{50.f, 50.f, 150.f, 40.f}));
    EXPECT_EQ(list.commands()[1].style.fontSize, 15);

    // The renderer batches it all into one triangle list over the atlas.
    const RenderFrame& frame = Frame();
    EXPECT_NE(frame.atlas, nullptr);
    // Six vertices per quad, so 12 for the sprites and 42 for the glyphs: at least 54.
    EXPECT_GE(frame.ui.size(), 6u * 2u + 6u * 7u);  // two sprites and seven glyphs (the space has no quad)
}

TEST_F(CanvasPaintTest, AnOutlinedImageIsDrawnOverABandOfTheOutlineColour) {
    Image& icon = Element("icon", canvas->transform(), {100.f, 100.f, 64.f, 64.f}).AddComponent<Image>();
    icon.sprite = "circle";
    icon.color = Color{1.f, 1.f, 1.f, 0.5f};
    icon.outline = 3.f;
    icon.outlineColor = Color{1.f, 0.8f, 0.f, 1.f};
    Screen::SetSize(960, 540);  // half the reference: the band halves too
    UiDrawList list;
    UiCanvasPainter::Paint(world, list);
    ASSERT_EQ(list.commands().size(), 2u);
    const auto& band = list.commands()[0];
    const auto& face = list.commands()[1];
    EXPECT_EQ(face.rect, (Rect{50.f, 50.f, 32.f, 32.f}));
    // The outline of 3 scales to 1.5 on each side: 50 - 1.5 = 48.5 for the corner and 32 + 2 * 1.5
    // = 35 for the size. The band comes first in the list so that the face covers its middle.
    EXPECT_EQ(band.rect, (Rect{48.5f, 48.5f, 35.f, 35.f}));
    EXPECT_EQ(band.sprite.shape, face.sprite.shape);
    EXPECT_FLOAT_EQ(band.color.g, 0.8f);
    EXPECT_FLOAT_EQ(band.color.a, 0.5f) << "as transparent as the image";

    // With no outline width the band's command disappears altogether, rather than staying as one
    // of the same size as the face.
    icon.outline = 0.f;
    list.Clear();
    UiCanvasPainter::Paint(world, list);
    EXPECT_EQ(list.commands().size(), 1u);
}

TEST_F(CanvasPaintTest, ScrollListsClipTheirEntries) {
    GameObject& viewport = Element("list", canvas->transform(), {100.f, 100.f, 200.f, 100.f});
    viewport.AddComponent<ScrollList>();
    Image& inside = Element("inside", viewport.transform(), {10.f, 10.f, 50.f, 50.f}).AddComponent<Image>();
    Image& straddling = Element("straddling", viewport.transform(), {150.f, 50.f, 100.f, 100.f}).AddComponent<Image>();
    Image& outside = Element("outside", viewport.transform(), {400.f, 0.f, 50.f, 50.f}).AddComponent<Image>();
    (void)inside;
    (void)straddling;
    (void)outside;

    UiDrawList list;
    UiCanvasPainter::Paint(world, list);
    // Painting drops nothing, not even the entry wholly outside. It only attaches the viewport's
    // rect to each command, and the cutting happens in the batcher.
    ASSERT_EQ(list.commands().size(), 3u);
    for (const auto& c : list.commands()) {
        EXPECT_TRUE(c.clipped);
        EXPECT_EQ(c.clip, (Rect{100.f, 100.f, 200.f, 100.f}));
    }
    const std::vector<UiVertex> vertices = UiBatcher::Build(list, Fonts());
    ASSERT_EQ(vertices.size(), 12u);  // the outside entry is cut away entirely
    float maxX = 0.f, maxY = 0.f;
    for (const UiVertex& v : vertices) {
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    // The viewport ends at 100 + 200 = 300 across and 100 + 100 = 200 down, while the straddling
    // entry would reach 350 and 250 uncut.
    EXPECT_FLOAT_EQ(maxX, 300.f);
    EXPECT_FLOAT_EQ(maxY, 200.f);
    // The straddling entry keeps the part of its own sprite coordinates that shows.
    EXPECT_FLOAT_EQ(vertices[6 + 2].localX, 0.5f);
    // Index 6 skips the first entry's quad and 2 picks the corner at the cut edges. The entry
    // starts at (250, 150) and is 100 wide and high, so (300 - 250) / 100 and (200 - 150) / 100
    // both give 0.5.
    EXPECT_FLOAT_EQ(vertices[6 + 2].localY, 0.5f);
}

}  // namespace
