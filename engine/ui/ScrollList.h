#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;
class Transform;

// A scrolling list that focuses one entry at a time: the viewport is this object's rectangle,
// `content` the element holding the entries, moved along the list's axis so the focused entry
// sits at the viewport's centre. CenterOn jumps there, MoveTo glides there over moveDuration
// seconds of real time (lists are used in menus shown while the game is paused). A finger drag
// scrolls the content; letting go focuses the entry nearest the centre and glides to it.
// The focused entry is drawn at focusScale; onFocusChanged reports the new index.
//
// Entries are given with SetEntries (the hints and map windows hand over their entries'
// transforms); without any, the content's children are the entries.
class ScrollList : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    bool vertical = true;
    float moveDuration = 0.25f;
    float focusScale = 1.f;
    UiEvent<int> onFocusChanged;

    void SetEntries(const std::vector<Transform*>& entries);
    void AddEntry(Transform& entry);
    void ClearEntries();
    int entryCount() const;
    Transform* entry(int index) const;
    int IndexOf(const Transform& entry) const;  // -1 when not an entry

    int focusedIndex() const { return focused_; }
    void CenterOn(int index);
    void CenterOn(const Transform& entry) { CenterOn(IndexOf(entry)); }
    void MoveTo(int index);
    void MoveTo(const Transform& entry) { MoveTo(IndexOf(entry)); }
    bool isMoving() const { return moving_; }
    // The entry whose centre is nearest the viewport's centre, or -1 without entries.
    int NearestToCentre() const;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void Update() override;

private:
    std::vector<Transform*> LiveEntries() const;
    // Where content's anchored position must be for the entry to sit at the centre.
    bool CentredPosition(int index, float& position) const;
    float contentPosition() const;
    void SetContentPosition(float position);
    void Focus(int index);

    std::vector<Ref<Transform>> entries_;
    int focused_ = -1;
    bool moving_ = false;
    float moveFrom_ = 0.f;
    float moveTo_ = 0.f;
    float moveElapsed_ = 0.f;
};

}  // namespace engine
