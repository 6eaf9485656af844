/*
 * Makes the zone's box a sensor and passes matching trigger events to its ambient bed as +1 and
 * -1.
 */
#include "src/audio/CustomAmbientAudioZone.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "src/audio/CustomAmbientAudio.h"

using namespace engine;

void CustomAmbientAudioZone::Start() {
    if (auto* body = GetComponent<Rigidbody>()) body->isKinematic = true;
    if (auto* box = GetComponent<BoxCollider>()) box->isTrigger = true;
}

void CustomAmbientAudioZone::OnTriggerEnter(Collider& other) {
    // Enter and exit use the same tests, so the bed's count returns to zero.
    if (main && other.CompareTag(kZoneTag)) main->ChangePresence(1);
}

void CustomAmbientAudioZone::OnTriggerExit(Collider& other) {
    if (main && other.CompareTag(kZoneTag)) main->ChangePresence(-1);
}
