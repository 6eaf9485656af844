/*
 * Moves the content element along one axis so that a chosen entry's centre meets the viewport's
 * centre. CenterOn and MoveTo share CentredPosition, which turns a pixel gap on screen into a
 * content position, and Focus, which rescales the entries and tells listeners. MoveTo only records
 * a glide, and Update carries it out frame by frame. A drag stops the glide, shifts the content
 * directly and on release hands the nearest entry back to MoveTo.
 */
#include "engine/ui/ScrollList.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Null pointers are skipped and take no index: from A, null, B the entry B gets index 1.
void ScrollList::SetEntries(const std::vector<Transform*>& entries) {
    ClearEntries();
    for (Transform* t : entries)
        if (t) entries_.emplace_back(t);
}

void ScrollList::AddEntry(Transform& entry) { entries_.emplace_back(&entry); }

void ScrollList::ClearEntries() {
    entries_.clear();
    // Set directly and not through Focus, so listeners are not called; focusing the same index
    // afterwards counts as a change again.
    focused_ = -1;
}

// The index space of the whole class. A destroyed explicit entry stays as null so the ones after
// it keep their indices; callers must therefore expect null, and entryCount counts the holes.
std::vector<Transform*> ScrollList::LiveEntries() const {
    std::vector<Transform*> out;
    if (!entries_.empty()) {
        for (const Ref<Transform>& t : entries_) out.push_back(t.get());  // destroyed ones stay as holes
        return out;
    }
    if (RectTransform* c = content.get())
        for (int i = 0, n = c->transform().childCount(); i < n; ++i) out.push_back(c->transform().GetChild(i));
    return out;
}

int ScrollList::entryCount() const { return static_cast<int>(LiveEntries().size()); }

Transform* ScrollList::entry(int index) const {
    const auto all = LiveEntries();
    return index >= 0 && index < static_cast<int>(all.size()) ? all[index] : nullptr;
}

int ScrollList::IndexOf(const Transform& wanted) const {
    const auto all = LiveEntries();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == &wanted) return static_cast<int>(i);
    return -1;
}

float ScrollList::contentPosition() const {
    const RectTransform* c = content.get();
    return c ? c->anchoredPosition[vertical ? 1 : 0] : 0.f;
}

void ScrollList::SetContentPosition(float position) {
    if (RectTransform* c = content.get()) c->anchoredPosition[vertical ? 1 : 0] = position;
}

// Leaves `position` untouched when it returns false.
bool ScrollList::CentredPosition(int index, float& position) const {
    RectTransform* c = content.get();
    Transform* t = entry(index);
    const RectTransform* viewport = GetComponent<RectTransform>();
    const RectTransform* target = t ? t->GetComponent<RectTransform>() : nullptr;
    if (!c || !viewport || !target) return false;
    // Rebuilt before the rectangles are read, so the gap is measured on the entries' current
    // layout.
    if (LayoutGroup* layout = c->GetComponent<LayoutGroup>()) layout->Rebuild();
    const int axis = vertical ? 1 : 0;
    const float gap = viewport->screenRect().center()[axis] - target->screenRect().center()[axis];
    // Content moves in its parent's units.
    const RectTransform::Frame parent = RectTransform::FrameOf(c->gameObject().parentObject());
    const float pixelsPerUnit = parent.scale[axis];
    if (pixelsPerUnit == 0.f) return false;
    // With the viewport's centre at 500, the entry's at 300 and 2 pixels per unit, the content
    // moves by 200 / 2 = 100 units.
    position = contentPosition() + gap / pixelsPerUnit;
    return true;
}

void ScrollList::Focus(int index) {
    // Focusing the same entry again neither rescales it nor calls the listeners.
    if (index == focused_) return;
    if (focusScale != 1.f) {
        if (Transform* old = entry(focused_)) old->SetLocalScale(Vector3::one());
        if (Transform* now = entry(index)) now->SetLocalScale({focusScale, focusScale, 1.f});
    }
    // Stored before the event, so a listener asking focusedIndex() gets the new index.
    focused_ = index;
    onFocusChanged.Invoke(index);
}

void ScrollList::CenterOn(int index) {
    float position = 0.f;
    if (!entry(index) || !CentredPosition(index, position)) {
        Log::Warning("ScrollList '" + name() + "': no entry " + std::to_string(index) + " to centre on");
        return;
    }
    // Ends a running glide, which would otherwise overwrite the jump in the next Update.
    moving_ = false;
    Focus(index);
    SetContentPosition(position);
}

void ScrollList::MoveTo(int index) {
    float position = 0.f;
    if (!entry(index) || !CentredPosition(index, position)) {
        Log::Warning("ScrollList '" + name() + "': no entry " + std::to_string(index) + " to move to");
        return;
    }
    Focus(index);
    // Jumping here also keeps a zero duration out of the division in Update.
    if (moveDuration <= 0.f) {
        moving_ = false;
        SetContentPosition(position);
        return;
    }
    moving_ = true;
    // Starts from where the content is now, so a call in mid-glide turns without a jump.
    moveFrom_ = contentPosition();
    moveTo_ = position;
    moveElapsed_ = 0.f;
}

int ScrollList::NearestToCentre() const {
    const RectTransform* viewport = GetComponent<RectTransform>();
    if (!viewport) return -1;
    const int axis = vertical ? 1 : 0;
    const float centre = viewport->screenRect().center()[axis];
    const auto all = LiveEntries();
    int best = -1;
    float bestDistance = Mathf::Infinity;
    for (size_t i = 0; i < all.size(); ++i) {
        const RectTransform* rt = all[i] ? all[i]->GetComponent<RectTransform>() : nullptr;
        // Hidden entries are passed over, but the result is still an index into the full list.
        if (!rt || !rt->gameObject().activeInHierarchy()) continue;
        const float distance = std::abs(rt->screenRect().center()[axis] - centre);
        // At equal distance the lower index stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void ScrollList::OnBeginDrag(PointerEventData&) { moving_ = false; }

void ScrollList::OnDrag(PointerEventData& eventData) {
    const RectTransform* c = content.get();
    if (!c) return;
    const int axis = vertical ? 1 : 0;
    const float pixelsPerUnit = RectTransform::FrameOf(c->gameObject().parentObject()).scale[axis];
    // Turns finger pixels into content units, so the content keeps up with the finger: 30 pixels
    // at scale 2 move it by 15.
    if (pixelsPerUnit != 0.f) SetContentPosition(contentPosition() + eventData.delta[axis] / pixelsPerUnit);
}

void ScrollList::OnEndDrag(PointerEventData&) {
    const int nearest = NearestToCentre();
    // Without a visible entry the content stays where it was let go.
    if (nearest >= 0) MoveTo(nearest);
}

void ScrollList::Update() {
    if (!moving_) return;
    moveElapsed_ += Time::unscaledDeltaTime;
    const float t = Mathf::Clamp01(moveElapsed_ / moveDuration);
    // Halfway through the time, t = 0.5 gives 0.75, so a glide from 0 to 200 is already at 150.
    const float eased = 1.f - (1.f - t) * (1.f - t);  // decelerates into place
    SetContentPosition(Mathf::LerpUnclamped(moveFrom_, moveTo_, eased));
    if (t >= 1.f) moving_ = false;
}

}  // namespace engine
