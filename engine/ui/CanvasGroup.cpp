/*
 * Folds the canvas groups on an object and its ancestors into one alpha, interactable or raycast
 * answer. The three queries share one upward walk, while GroupsAt lists the groups for callers
 * that keep them, with structureVersion telling when such a list is out of date.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Calls `visit` for each enabled group from `object` upwards, until one ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit&& visit) {
    for (const GameObject* o = &object; o; o = o->parentObject()) {
        // Noted rather than acted on at once, so that other groups on the same object still count
        // whatever their order. A disabled group is skipped before its flag is read and cannot end
        // the walk.
        bool stop = false;
        for (CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            visit(*group);
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::Awake() { ++groupsVersion_; }
void CanvasGroup::OnDestroy() { ++groupsVersion_; }

// Moves when groups come or go or the hierarchy changes, but not when a group's alpha or flags do;
// a kept list must read those from the groups each time.
unsigned long long CanvasGroup::structureVersion() { return groupsVersion_ + Transform::hierarchyVersion(); }

void CanvasGroup::GroupsAt(const GameObject& object, std::vector<Ref<CanvasGroup>>& groups) {
    groups.clear();
    for (const GameObject* o = &object; o; o = o->parentObject())
        for (CanvasGroup* group : o->GetComponents<CanvasGroup>()) groups.emplace_back(group);
}

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.f;
    // Nested groups at 0.5 and 0.5 give 0.25; with no enabled group the result is 1.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

}  // namespace engine
