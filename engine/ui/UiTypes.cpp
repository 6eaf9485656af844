/*
 * Describes the UI components to the TypeRegistry: the name each goes by in scene files, the
 * fields that can be authored and the limits on their values. RegisterUiTypes runs four groups in
 * turn, enums ahead of the components whose fields use them; a base such as Graphic or Selectable
 * is registered before the types that name it as Base. RectTransform and Image also hand over a
 * check function, which reports through the LoadContext with a FieldScope naming the field at
 * fault. The name strings are what files contain, so renaming one breaks the files that use it.
 */
#include "engine/ui/UiTypes.h"

#include "engine/localization/Localize.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/FieldCodec.h"
#include "engine/serialize/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {

namespace {

// Per axis: anchors in order, and no negative size where both anchors are one point (with stretched
// anchors a negative size only insets the rectangle from its anchors).
void CheckRectTransform(const RectTransform& rect, LoadContext& context) {
    // Paired arrays let one loop apply the same two rules to both axes. The first failure returns,
    // so a rectangle wrong on both axes reports only x.
    const float minimum[] = {rect.anchorMin.x, rect.anchorMin.y};
    const float maximum[] = {rect.anchorMax.x, rect.anchorMax.y};
    const float size[] = {rect.sizeDelta.x, rect.sizeDelta.y};
    for (int axis = 0; axis < 2; ++axis) {
        const char* name = axis == 0 ? "x" : "y";
        // Equal anchors pass here, as they mean a point rather than a stretch. For example
        // anchorMin.x 0.8 with anchorMax.x 0.2 is reported, while 0.5 with 0.5 goes on to the size
        // rule.
        if (minimum[axis] > maximum[axis]) {
            FieldScope field(context, "anchorMin");
            return context.Error(std::string("anchorMin.") + name + " lies beyond anchorMax." + name);
        }
        // With both anchors at 0.5 a width of -10 is an error; with anchors 0 and 1 the same -10
        // passes, as the rectangle is then its parent's width less 10.
        if (minimum[axis] == maximum[axis] && size[axis] < 0.f) {
            FieldScope field(context, "sizeDelta");
            return context.Error(std::string("a negative ") + (axis == 0 ? "width" : "height") +
                                 " on an axis whose anchors meet, got " + FormatNumber(size[axis]));
        }
    }
}

// A sprite name that draws nothing is a typo: it must be a built-in shape or in the content table.
void CheckImage(const Image& image, LoadContext& context) {
    // An image without a sprite name is valid, so there is nothing to look up.
    if (image.sprite.empty()) return;
    // The table is asked for before the lookup, and its result is kept because a failed load
    // changes the message below.
    const SpriteLibrary::LoadResult& table = SpriteLibrary::EnsureContentTable();
    if (SpriteLibrary::Has(image.sprite)) return;
    // The scope has to be open when Error is called at the end, so that the report is tied to the
    // sprite field.
    FieldScope field(context, "sprite");
    std::string message = "unknown sprite '" + image.sprite + "': neither a built-in shape nor in " +
                          ContentFolder::Display(SpriteLibrary::ContentTablePath());
    // If the table itself failed, the name may well be right, so the cause is added. Only the
    // first line of the error is kept to hold the message to one line; without a line break, find
    // gives npos and substr takes the whole text.
    if (!table.ok) message += ", which did not load (" + table.error.substr(0, table.error.find('\n')) + ")";
    context.Error(message);
}

// Enums with a shared name table pass its entries on, so their spelling lives in one place.
// TextAnchor and LayoutAxis are spelled out here instead, and a new value of either needs its own
// row to be authored by name.
void RegisterEnums() {
    TypeRegistry::Enum<CanvasScaleMode>("CanvasScaleMode", CanvasScaleModeNames().entries());
    TypeRegistry::Enum<ImageType>("ImageType", ImageTypeNames().entries());
    TypeRegistry::Enum<FillMethod>("FillMethod", FillMethodNames().entries());
    TypeRegistry::Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                  {"UpperCenter", TextAnchor::UpperCenter},
                                                  {"UpperRight", TextAnchor::UpperRight},
                                                  {"MiddleLeft", TextAnchor::MiddleLeft},
                                                  {"MiddleCenter", TextAnchor::MiddleCenter},
                                                  {"MiddleRight", TextAnchor::MiddleRight},
                                                  {"LowerLeft", TextAnchor::LowerLeft},
                                                  {"LowerCenter", TextAnchor::LowerCenter},
                                                  {"LowerRight", TextAnchor::LowerRight}});
    TypeRegistry::Enum<SliderDirection>("SliderDirection", SliderDirectionNames().entries());
    TypeRegistry::Enum<LayoutAxis>("LayoutAxis", {{"Horizontal", LayoutAxis::Horizontal},
                                                  {"Vertical", LayoutAxis::Vertical}});
}

// Above(0) shuts out zero itself, while Min and Max include their bounds: a matchWidthOrHeight of
// exactly 0 or 1 is accepted, a constantScaleFactor of 0 is not.
void RegisterLayout() {
    TypeRegistry::Component<Canvas>("Canvas")
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution).Above(0)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).Min(0).Max(1)
        .Field("constantScaleFactor", &Canvas::constantScaleFactor).Above(0);
    // The rules here compare one field with another, which a limit on a single field can't
    // express, hence the Check over the whole component.
    TypeRegistry::Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Check(&CheckRectTransform);
    TypeRegistry::Component<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha).Min(0).Max(1)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // No limits are set on these fields, so negative spacing is accepted at this point.
    TypeRegistry::Component<LayoutGroup>("LayoutGroup")
        .Field("axis", &LayoutGroup::axis)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("padding", &LayoutGroup::padding)
        .Field("fitContent", &LayoutGroup::fitContent);
}

void RegisterGraphics() {
    // Registered first because Image and Text below build on it with Base and so don't repeat
    // color and raycastTarget.
    TypeRegistry::Component<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    // Fields with limits are fenced one by one; the sprite name needs the content table and is
    // left to CheckImage.
    TypeRegistry::Component<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component itself
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin).Min(0).Max(3)
        .Field("fillAmount", &Image::fillAmount).Min(0).Max(1)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("outline", &Image::outline).Min(0)
        .Field("outlineColor", &Image::outlineColor)
        .Check(&CheckImage);
    // An outline of 0 is allowed, but fontSize and lineSpacing must be greater than 0.
    TypeRegistry::Component<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize).Above(0)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("bold", &Text::bold)
        .Field("lineSpacing", &Text::lineSpacing).Above(0)
        .Field("outline", &Text::outline).Min(0)
        .Field("outlineColor", &Text::outlineColor);
    // Labels show their term's translation; the localization module has no scene types of its own.
    TypeRegistry::Component<Localize>("Localize").Field("term", &Localize::term);
}

void RegisterControls() {
    // The base for Button, Slider and Toggle below: a field added here becomes part of all three.
    TypeRegistry::Component<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("focusedColor", &Selectable::focusedColor);
    // Button adds no fields of its own; what a file can set on it comes from Selectable.
    TypeRegistry::Component<Button>("Button").Base<Selectable>();
    TypeRegistry::Component<Slider>("Slider")
        .Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
    TypeRegistry::Component<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group);
    TypeRegistry::Component<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    // Not based on Selectable, so it has no interactable flag or state colours to author. A
    // moveDuration of 0 is accepted, a focusScale of 0 is not.
    TypeRegistry::Component<ScrollList>("ScrollList")
        .Field("content", &ScrollList::content)
        .Field("vertical", &ScrollList::vertical)
        .Field("moveDuration", &ScrollList::moveDuration).Min(0)
        .Field("focusScale", &ScrollList::focusScale).Above(0);
    // Both limits protect Direction(). With handleRange 0 the radius would be 0 and the stick
    // would give no direction. The dead zone must stay below 1 because a full push has magnitude 1
    // and is compared with <=, so a dead zone of 1 would swallow it too.
    TypeRegistry::Component<VirtualJoystick>("VirtualJoystick")
        .Field("knob", &VirtualJoystick::knob)
        .Field("handleRange", &VirtualJoystick::handleRange).Above(0)
        .Field("deadZone", &VirtualJoystick::deadZone).Min(0).Below(1);
}

}  // namespace

// Keep the enums first and each base ahead of its derived types when adding a group.
void RegisterUiTypes() {
    RegisterEnums();
    RegisterLayout();
    RegisterGraphics();
    RegisterControls();
}

}  // namespace engine
