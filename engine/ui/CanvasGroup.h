#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Component.h"

namespace engine {

// Controls a whole UI subtree at once: its transparency (multiplied down through nested groups),
// whether its controls react (interactable), and whether it takes pointers at all
// (blocksRaycasts; a group that does not lets pointers through to what lies below). A group with
// ignoreParentGroups set is not affected by the groups above it. Disabled groups have no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of every group on `object` and above it.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
    // Every group on `object` and above it, nearest first, enabled or not: what the combined effect
    // depends on. Rebuild when structureVersion() changed.
    static void GroupsAt(const GameObject& object, std::vector<Ref<CanvasGroup>>& groups);
    static unsigned long long structureVersion();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline unsigned long long groupsVersion_ = 0;
};

}  // namespace engine
