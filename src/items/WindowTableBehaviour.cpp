/*
 * Frees a window board once its list of nails is empty, and reports the puzzle if its partner has
 * already fallen. Pulled nails arrive through RemoveClavo, which calls RemoveTable after the last
 * one; a fast enough collision then plays the wood sound.
 */
#include "src/items/WindowTableBehaviour.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "src/core/Gameplay.h"

using namespace engine;

void WindowTableBehaviour::RemoveClavo(Transform* t) {
    if (removed || !t) return;
    const auto found =
        std::find_if(clavos.begin(), clavos.end(), [t](const Ref<Transform>& nail) { return nail.get() == t; });
    if (found != clavos.end()) {
        clavos.erase(found);
        AudioManager::Get().PlaySound3DAtVector("remove_nail", t->position());
    }
    // Reached for an unknown nail too, so a board whose list was empty from the start falls on the
    // first call.
    if (clavos.empty()) RemoveTable();
}

void WindowTableBehaviour::RemoveTable() {
    interactionAvailable = false;
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->isKinematic = false;
        body->WakeUp();
    }
    removed = true;
    // The first board to fall finds its partner still up and reports nothing; the second finds
    // removed true and reports.
    if (otherTable && otherTable->removed && Gameplay::instance)
        Gameplay::instance->OnMakePuzleAction(puzleName, false);
}

void WindowTableBehaviour::OnCollisionEnter(const Collision& collision) {
    if (collision.relativeVelocity.magnitude() > kFallSoundSpeed)
        AudioManager::Get().PlaySound3DAtVector("fall_wood", transform().position());
}
