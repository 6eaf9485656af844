#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ScrollList;
class Transform;
}  // namespace engine

// Centres a scrolling list on one of its entries; a finger drags the list itself (ScrollList).
class ScrollController : public engine::Component {
public:
    engine::Ref<engine::ScrollList> controller;  // scene data: the list's focus component
    bool canScroll = true;                       // scene data

    void Start() override;

    void InitializeFocusController(const std::vector<engine::Transform*>& items);
    void CenterOn(const engine::Transform& item);
    void MoveTo(const engine::Transform& item);
    // The entry at the list's centre, or nullptr.
    engine::Transform* focused() const;

private:
    engine::Ref<engine::Transform> scroll_;
};
