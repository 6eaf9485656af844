/*
 * Places child elements by overwriting their anchors, pivot and position. A cursor moves along the
 * axis by each child's scaled size, and where it ends gives the length for fitContent.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const char* ToString(LayoutAxis axis) { return axis == LayoutAxis::Horizontal ? "Horizontal" : "Vertical"; }

void LayoutGroup::Rebuild() {
    const bool vertical = axis == LayoutAxis::Vertical;
    float cursor = padding;
    bool first = true;
    for (int i = 0, n = gameObject().childCount(); i < n; ++i) {
        GameObject& child = *gameObject().child(i);
        RectTransform* rt = child.GetComponent<RectTransform>();
        // Skipped children take up no room and no spacing, as the gap is added only before a later
        // placed child.
        if (!rt || !child.activeSelf()) continue;
        if (!first) cursor += spacing;
        first = false;
        const Vector3 scale = child.transform().localScale();
        // Pinned to the start edge, centred across the other axis.
        if (vertical) {
            rt->anchorMin = rt->anchorMax = {0.5f, 1.f};
            rt->pivot = {0.5f, 1.f};
            // +Y points up, so moving down the list is negative.
            rt->anchoredPosition = {0.f, -cursor};
            cursor += rt->sizeDelta.y * scale.y;
        } else {
            rt->anchorMin = rt->anchorMax = {0.f, 0.5f};
            rt->pivot = {0.f, 0.5f};
            rt->anchoredPosition = {cursor, 0.f};
            cursor += rt->sizeDelta.x * scale.x;
        }
    }
    if (!fitContent) return;
    RectTransform& own = RectTransform::Of(gameObject());
    // Two children of 40 with padding 10 and spacing 5 give 10 + 40 + 5 + 40 + 10 = 105.
    const float length = cursor + padding;
    // Only the size along the axis changes: the stretch across stays the author's.
    if (vertical) own.sizeDelta.y = length - (own.size().y - own.sizeDelta.y);
    else own.sizeDelta.x = length - (own.size().x - own.sizeDelta.x);
}

}  // namespace engine
