/*
 * Runs a map's van: its door and music, the cargo volume, the map object and an animated figure.
 * The trigger callbacks find the carryable item behind a collider and look at the insideVan flag
 * in its data, so the item is told of entering or leaving only when that flag disagrees. The two
 * van components publish themselves through static instances, set in Awake and cleared in
 * OnDestroy.
 */
#include "src/items/VanSceneBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/core/Gameplay.h"
#include "src/items/ContainerBehaviour.h"
#include "src/items/PuzleItemBehaviour.h"

using namespace engine;

void VanSceneBehaviour::Awake() { instance = this; }

void VanSceneBehaviour::OnDestroy() {
    // The check keeps the late destruction of an old van from clearing an instance that a newer
    // one has already set.
    if (instance == this) instance = nullptr;
}

void VanSceneBehaviour::Start() {
    const bool neighbourhood = Gameplay::instance && Gameplay::instance->gameplayScene() == GameScene::BARRIO;
    if (!neighbourhood) AudioManager::Get().PlaySound3DFollowTransform("van_music", transform());
}

void VanSceneBehaviour::CloseDoorsBeforeLeaving() {
    if (door && door->state == ContainerState::OPENED) door->Close();
}

namespace {
// The collider may belong to a child of the item, so the parents are searched when its own object
// has none.
PuzleItemBehaviour* CarryableOf(Collider& other) {
    PuzleItemBehaviour* item = other.GetComponent<PuzleItemBehaviour>();
    if (!item) item = other.GetComponentInParent<PuzleItemBehaviour>();
    return item;
}
}  // namespace

void VanTriggerBehaviour::OnTriggerEnter(Collider& other) { OnTriggerStay(other); }

void VanTriggerBehaviour::OnTriggerStay(Collider& other) {
    PuzleItemBehaviour* item = CarryableOf(other);
    // Staying is signalled repeatedly; the flag test skips items already marked as inside.
    if (item && item->data && !item->data->insideVan) item->OnAddToVan();
}

void VanTriggerBehaviour::OnTriggerExit(Collider& other) {
    PuzleItemBehaviour* item = CarryableOf(other);
    if (item && item->data && item->data->insideVan) item->OnRemoveFromVan();
}

void VanBehaviour::Awake() {
    instance = this;
    if (enableMapOnAwake) EnableMap();
}

void VanBehaviour::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void VanBehaviour::EnableMap() {
    if (map) map->SetActive(true);
}

void MibboAnimationInsideVan::Start() {
    if (Animator* animator = GetComponent<Animator>()) animator->Play(animName);
}
