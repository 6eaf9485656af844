// Every translated caption of the menu, its windows and the always-present popups fits its box in
// each of the seven languages, laid out with the fonts and the layout the renderer draws with, on a
// phone held in landscape and on a desktop window; and on the phone no caption is smaller than 16 px
// and no button smaller than 44 px.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/host/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/localization/Localize.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

GlyphAtlas& Fonts() {
    static GlyphAtlas atlas = [] {
        GlyphAtlas a;
        a.AddDefaultFaces();
        return a;
    }();
    return atlas;
}

struct Screen {
    const char* name;
    int width, height;
    float minPixels;  // smallest caption allowed
    float minTarget;  // smallest button allowed
};

class TextFit : public ::testing::TestWithParam<Screen> {};

// Where a caption does not fit: the object, the language and the sizes, one line each.
std::string Misfits(const std::string& language, float minPixels) {
    std::ostringstream out;
    for (Text* text : FindObjectsOfType<Text>(true)) {
        const Localize* localize = text->GetComponent<Localize>();
        const RectTransform* rt = text->rectTransformIfAny();
        if (!localize || !rt || localize->term.empty()) continue;
        const std::string caption = LocalizationManager::GetTranslation(localize->term);
        const Vector2 ppu = rt->pixelsPerUnit();
        TextStyle style;
        style.fontSize = std::max(1, static_cast<int>(static_cast<float>(text->fontSize) * ppu.y + 0.5f));
        style.wrap = text->wrap;
        style.bold = text->bold;
        style.lineSpacing = text->lineSpacing;
        const Rect box = rt->screenRect();
        const Vector2 size = TextLayout::Measure(Fonts(), caption, style, text->wrap ? box.width : -1.f);
        const std::string where = text->gameObject().name() + " (" + localize->term + ", " + language + ")";
        if (size.x > box.width + 1.f || size.y > box.height + 1.f)
            out << where << ": " << size.x << " x " << size.y << " in a box of " << box.width << " x " << box.height
                << "\n";
        if (static_cast<float>(style.fontSize) < minPixels)
            out << where << ": " << style.fontSize << " px, under " << minPixels << "\n";
    }
    return out.str();
}

// Buttons a finger can miss: smaller than minPixels either way.
std::string SmallTargets(float minPixels) {
    std::ostringstream out;
    for (Button* button : FindObjectsOfType<Button>(true)) {
        const RectTransform* rt = button->GetComponent<RectTransform>();
        if (!rt) continue;
        const Rect box = rt->screenRect();
        if (box.width < minPixels || box.height < minPixels)
            out << button->gameObject().name() << ": " << box.width << " x " << box.height << " px\n";
    }
    return out.str();
}

TEST_P(TextFit, EveryCaptionFitsInEveryLanguage) {
    const Screen screen = GetParam();
    HeadlessOptions options;
    options.screenWidth = screen.width;
    options.screenHeight = screen.height;
    HeadlessHost host(options);
    ASSERT_TRUE(host.LoadScene(0));
    const ScriptResult reached = host.Run("wait 12\nexpect-scene 2");
    ASSERT_TRUE(reached.passed()) << reached.message;
    const std::string before = LocalizationManager::CurrentLanguage();
    std::string misfits;
    for (const std::string& language : LocalizationManager::languages()) {
        ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(language));
        misfits += Misfits(language, screen.minPixels);
    }
    LocalizationManager::SetCurrentLanguage(before);
    EXPECT_EQ(misfits, "") << "on the " << screen.name;
    EXPECT_EQ(SmallTargets(screen.minTarget), "") << "on the " << screen.name;
}

INSTANTIATE_TEST_SUITE_P(Menus, TextFit,
                         ::testing::Values(Screen{"phone", 844, 390, 16.f, 44.f}, Screen{"desktop", 1280, 720, 0.f, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
