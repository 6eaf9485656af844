/*
 * Works out where a sprite image is drawn and which part of it the fill shows. The sprite is held
 * by name and looked up in SpriteLibrary on each use; a name that is not found is treated like no
 * sprite.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine {

namespace {

void WarnUnknownSprite(const std::string& name, const std::string& objectName) {
    // Shared by all images while the program runs, so a second object with the same unknown name
    // stays silent.
    static std::set<std::string> warned;
    if (warned.insert(name).second) Log::Warning("Unknown sprite '" + name + "' on '" + objectName + "'");
}

// Clockwise angle in degrees, 0..360, from the fill origin's direction to the point.
float ClockwiseAngleFromOrigin(Vector2 fromCentre, int origin) {
    // Directions of the origins, counter-clockwise degrees from +X: bottom, right, top, left.
    static constexpr float kOriginAngles[] = {270.f, 0.f, 90.f, 180.f};
    // The double remainder keeps negative origins in the table: -1 becomes 3, the left.
    const float start = kOriginAngles[((origin % 4) + 4) % 4];
    const float pointAngle = std::atan2(fromCentre.y, fromCentre.x) * Mathf::Rad2Deg;
    // atan2 counts counter-clockwise, so subtracting the point's angle gives the clockwise turn:
    // from the top (90) to a point on the right (0) is 90.
    return Mathf::Repeat(start - pointAngle, 360.f);
}

}  // namespace

void Image::Awake() {
    Graphic::Awake();
    if (!sprite.empty() && !spriteInfo()) WarnUnknownSprite(sprite, name());
}

void Image::SetSprite(const std::string& name) {
    sprite = name;
    if (!name.empty() && !spriteInfo()) WarnUnknownSprite(name, this->name());
}

const SpriteInfo* Image::spriteInfo() const { return sprite.empty() ? nullptr : SpriteLibrary::Find(sprite); }

void Image::SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }

void Image::SetNativeSize() {
    const SpriteInfo* info = spriteInfo();
    if (!info) return;
    // An element 300 wide with a sizeDelta of 20 gets 280 from its anchors; for a sprite 64 wide,
    // sizeDelta becomes -216.
    RectTransform& rt = rectTransform();
    // With stretched anchors the size beyond the anchored area is what grows.
    rt.sizeDelta = info->nativeSize - (rt.size() - rt.sizeDelta);
}

Rect Image::drawRect() const {
    const RectTransform* rt = rectTransformIfAny();
    if (!rt) return {};
    const Rect full = rt->screenRect();
    const SpriteInfo* info = spriteInfo();
    if (!preserveAspect || !info || full.width <= 0.f || full.height <= 0.f) return full;
    const float spriteAspect = info->nativeSize.x / info->nativeSize.y;
    Vector2 size = full.size();
    // The side with room to spare is cut: a square sprite in 200 x 100 is drawn 100 x 100.
    if (size.x / size.y > spriteAspect) size.x = size.y * spriteAspect;
    else size.y = size.x / spriteAspect;
    return Rect(full.center() - size * 0.5f, size);
}

bool Image::IsFilledAt(Vector2 p) const {
    if (type == ImageType::Simple) return true;
    // The field is public and may be set without SetFillAmount, so it is clamped here too.
    const float amount = Mathf::Clamp01(fillAmount);
    if (amount >= 1.f) return true;
    if (amount <= 0.f) return false;
    switch (fillMethod) {
        case FillMethod::Horizontal: return (fillOrigin == 1 ? 1.f - p.x : p.x) <= amount;
        case FillMethod::Vertical: return (fillOrigin == 1 ? 1.f - p.y : p.y) <= amount;
        case FillMethod::Radial360: {
            float angle = ClockwiseAngleFromOrigin(p - Vector2(0.5f, 0.5f), fillOrigin);
            // Repeat turns 360 back into 0, so the origin's direction still fills first.
            if (!fillClockwise) angle = Mathf::Repeat(360.f - angle, 360.f);
            return angle <= amount * 360.f;
        }
    }
    return true;
}

}  // namespace engine
