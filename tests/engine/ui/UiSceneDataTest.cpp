/*
 * Loads a small HUD written as JSON through the scene loader and checks both outcomes: a good
 * document yields linked, working UI objects, and a spoiled one yields errors and no objects. Each
 * test parses kHud afresh, the failure tests change one component of that copy, and Load turns the
 * document into a LoadResult in the fixture's world. Find then picks objects out of a successful
 * result, and Frame and Finger drive them as a running game would.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "UiFixture.h"
#include "engine/core/Scene.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/serialize/SerializeModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine::test {
namespace {

// A HUD fragment as designers write it: a scaled canvas, a pause button whose look is its child
// icon, a volume slider with its fill, a joystick with its knob and a label.
constexpr const char* kHud = R"({"objects": [
  {"id": "hud", "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "sortOrder": 5, "scaleMode": "ScaleWithScreenSize", "referenceResolution": [960, 540]}]},
  {"id": "pause", "parent": "hud", "components": [
    {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 100]},
    {"type": "Image", "color": [1, 1, 1, 0]},
    {"type": "Button", "targetGraphic": "@pause_icon/Image", "pressedColor": [0.5, 0.5, 0.5, 1]}]},
  {"id": "pause_icon", "parent": "pause", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
    {"type": "Image", "sprite": "", "raycastTarget": false}]},
  {"id": "volume", "parent": "hud", "components": [
    {"type": "RectTransform", "sizeDelta": [200, 20]},
    {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 4, "fillRect": "@volume_fill/RectTransform"}]},
  {"id": "volume_fill", "parent": "volume", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
  {"id": "stick", "parent": "hud", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [150, 150]},
    {"type": "Image"},
    {"type": "VirtualJoystick", "knob": "@stick_knob/RectTransform", "handleRange": 0.8}]},
  {"id": "stick_knob", "parent": "stick", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
  {"id": "label", "parent": "hud", "components": [
    {"type": "RectTransform"}, {"type": "Text", "text": "Pausa", "fontSize": 30, "alignment": "MiddleCenter"}]}
]})";

class UiSceneDataTest : public UiFixture {
protected:
    // gtest builds a new fixture for each test, so both registrations run again in the same
    // process and have to tolerate being repeated. They come before any Load because the document
    // refers to component types and enum values by name.
    UiSceneDataTest() {
        RegisterSerializeModule();
        RegisterUiTypes();
    }
    // The document is already parsed, so the path serves as the label that opens the error
    // messages the tests compare. Each call creates another scene in the same world, which lets
    // one test load many variants in a row.
    LoadResult Load(const nlohmann::json& document) {
        return SceneLoader::LoadDocument(document, "prefabs/hud.json", world.CreateScene("hud", -1));
    }
    // The JSON gives objects only an id, and that id is what comes back as the object's name.
    // Callers dereference the result at once, so they must ask for an id that kHud contains and
    // only after a load that succeeded.
    static GameObject* Find(const LoadResult& result, const std::string& name) {
        for (GameObject* object : result.objects)
            if (object->name() == name) return object;
        return nullptr;
    }
};

TEST_F(UiSceneDataTest, AHudLoadsWithItsReferencesAndWorks) {
    const LoadResult result = Load(nlohmann::json::parse(kHud));
    // Everything below dereferences loaded objects, so a failed load has to end the test here. The
    // empty check protects front(), which is undefined on an empty vector.
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
    Frame();
    Button* pause = Find(result, "pause")->GetComponent<Button>();
    Image* icon = Find(result, "pause_icon")->GetComponent<Image>();
    ASSERT_TRUE(pause && icon);
    // pause comes before pause_icon in the document, so this reference points forward: it can only
    // be linked once the later object exists.
    EXPECT_EQ(pause->targetGraphic.get(), icon);
    int clicks = 0;
    pause->onClick.AddListener([&] { ++clicks; });

    // The canvas doubles its 960 x 540 layout on the 1920 x 1080 screen: the button's 100 units are
    // 200 pixels in the top-right corner.
    const Rect rect = pause->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(rect.width, 200.f, 1e-3f);
    EXPECT_NEAR(rect.x + rect.width, 1920.f, 1e-3f);
    // With its top-right corner pinned to the screen's, the button covers x 1720 to 1920 and y 880
    // to 1080, so this point lies 70 pixels inside both edges. The icon has raycastTarget off,
    // which leaves the press to the button's own image even though its alpha is 0.
    Finger(0, TouchPhase::Began, {1850.f, 1010.f});
    // The tint has to be read between Began and Ended, while the button is still held.
    EXPECT_EQ(icon->tint(), Color(0.5f, 0.5f, 0.5f, 1.f));  // the icon shows the press
    Finger(0, TouchPhase::Ended, {1850.f, 1010.f});
    EXPECT_EQ(clicks, 1);

    Slider* volume = Find(result, "volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume->value, 4.f);
    EXPECT_EQ(volume->fillRect.get(), Find(result, "volume_fill")->GetComponent<RectTransform>());
    VirtualJoystick* stick = Find(result, "stick")->GetComponent<VirtualJoystick>();
    EXPECT_FLOAT_EQ(stick->radius(), 60.f);  // half of 150 units, times 0.8
    EXPECT_EQ(Find(result, "label")->GetComponent<Text>()->alignment, TextAnchor::MiddleCenter);
}

// Each case spoils one field of an otherwise good document, so the first error must be about that
// field. The test looks for the parts of the message a designer needs and leaves the wording free.
TEST_F(UiSceneDataTest, MistakesNameTheFileTheObjectAndTheField) {
    struct Case {
        const char* what;
        const char* object;
        const char* component;
        const char* field;
        nlohmann::json value;
    };
    const Case cases[] = {
        {"unknown enum name", "label", "Text", "alignment", "Sideways"},
        {"wrong value type", "volume", "Slider", "maxValue", "ten"},
        {"dangling reference", "pause", "Button", "targetGraphic", "@no_such_icon/Image"},
        {"unknown field", "stick", "VirtualJoystick", "radius", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json document = nlohmann::json::parse(kHud);
        // The loops take references so that the edit lands in the document itself; copies would
        // leave it intact and the load would succeed. Assigning through [] replaces a field that
        // is there, such as maxValue 10 by "ten", and adds one that is not, such as radius.
        for (auto& object : document["objects"])
            if (object["id"] == c.object)
                for (auto& component : object["components"])
                    if (component["type"] == c.component) component[c.field] = c.value;
        const LoadResult result = Load(document);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.objects.empty());
        ASSERT_FALSE(result.errors.empty());
        const std::string& error = result.errors.front();
        EXPECT_NE(error.find("prefabs/hud.json"), std::string::npos) << error;
        // The quotes are part of the search, so an error about 'pause_icon' cannot pass for one
        // about 'pause'.
        EXPECT_NE(error.find(std::string("'") + c.object + "'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
    Frame();
    // All the failed loads went into this one world, so a single search after the loop covers them
    // together.
    EXPECT_EQ(FindObjectOfType<Canvas>(), nullptr);  // nothing of the failed loads is left
}

// Sizes and amounts no layout can use are refused at load, with the whole message.
TEST_F(UiSceneDataTest, PlainlyWrongValuesAreLoadErrors) {
    struct Case {
        const char* object;
        const char* component;
        nlohmann::json fields;  // merged into the component
        const char* message;    // the one error, "" when the fields are fine
    };
    // A brace list of name and value pairs becomes a JSON object, while {-100, 100} becomes an
    // array. The anchor case needs both fields: 0.6 for anchorMin.x would be fine against the
    // icon's own anchorMax.x of 1 and is wrong only against 0.4.
    const Case cases[] = {
        {"pause", "RectTransform", {{"sizeDelta", {-100, 100}}},
         "object 'pause', field 'RectTransform.sizeDelta': a negative width on an axis whose anchors meet, got -100"},
        {"stick", "RectTransform", {{"sizeDelta", {150, -1}}},
         "object 'stick', field 'RectTransform.sizeDelta': a negative height on an axis whose anchors meet, got -1"},
        {"pause_icon", "RectTransform", {{"anchorMin", {0.6, 0}}, {"anchorMax", {0.4, 1}}},
         "object 'pause_icon', field 'RectTransform.anchorMin': anchorMin.x lies beyond anchorMax.x"},
        {"label", "Text", {{"fontSize", 0}},
         "object 'label', field 'Text.fontSize': must be greater than 0, got 0"},
        {"label", "Text", {{"fontSize", -30}},
         "object 'label', field 'Text.fontSize': must be greater than 0, got -30"},
        {"hud", "Canvas", {{"referenceResolution", {960, 0}}},
         "object 'hud', field 'Canvas.referenceResolution': each coordinate must be greater than 0, got [960, 0]"},
        {"hud", "Canvas", {{"matchWidthOrHeight", 1.5}},
         "object 'hud', field 'Canvas.matchWidthOrHeight': must be at least 0 and at most 1, got 1.5"},
        {"volume_fill", "Image", {{"fillAmount", -0.25}},
         "object 'volume_fill', field 'Image.fillAmount': must be at least 0 and at most 1, got -0.25"},
        {"stick", "VirtualJoystick", {{"handleRange", 0}},
         "object 'stick', field 'VirtualJoystick.handleRange': must be greater than 0, got 0"},
        // Stretched anchors take a negative size as an inset, and a zero size is only empty.
        {"pause_icon", "RectTransform", {{"sizeDelta", {-20, -20}}}, ""},
        {"pause", "RectTransform", {{"sizeDelta", {0, 0}}}, ""},
        {"hud", "Canvas", {{"matchWidthOrHeight", 1}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " " + c.fields.dump());
        nlohmann::json document = nlohmann::json::parse(kHud);
        // update() overwrites the fields named in the case and keeps the rest, so the label keeps
        // its text and alignment when only fontSize changes.
        for (auto& object : document["objects"])
            if (object["id"] == c.object)
                for (auto& component : object["components"])
                    if (component["type"] == c.component) component.update(c.fields);
        const LoadResult result = Load(document);
        // An empty message marks a case that must load; the checks after it read the first error,
        // which such a case does not have.
        if (*c.message == '\0') {
            EXPECT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
            continue;
        }
        EXPECT_FALSE(result.ok);
        // One mistake must give one error, with no follow-up complaints about the same component.
        ASSERT_EQ(result.errors.size(), 1u) << result.errors.front();
        EXPECT_EQ(result.errors.front(), std::string("prefabs/hud.json: ") + c.message);
    }
}

}  // namespace
}  // namespace engine::test
