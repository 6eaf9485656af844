/*
 * Runs the slingshot's magazine and keeps both the HUD and the visible model in step with it.
 * CheckMunicion() does both at once, so it follows each shot, refill and pick-up.
 */
#include "src/weapons/TirachinasBehaviour.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "src/weapons/WeaponShot.h"

using namespace engine;

void TirachinasBehaviour::Initialize() {
    PuzleItemBehaviour::Initialize();
    ShowLoaded(false);  // lying in the world it shows the empty model
}

// The two models are switched as opposites, so with both assigned exactly one shows.
void TirachinasBehaviour::ShowLoaded(bool loaded) {
    if (conMunicion) conMunicion->SetActive(loaded);
    if (sinMunicion) sinMunicion->SetActive(!loaded);
}

// Changes the count alone; HUD and model follow at the next CheckMunicion().
void TirachinasBehaviour::Reset() { municion = kMunicionOnNewGame; }

void TirachinasBehaviour::OnRechargeWithVideo() {
    municion = kMunicionAfterVideo;
    CheckMunicion();
}

void TirachinasBehaviour::CheckMunicion() {
    WeaponShot::ShowMagazine(municion);
    ShowLoaded(municion > 0);
}

// Into the hand first: taking it throws whatever was held, and that item's drop hides the buttons.
void TirachinasBehaviour::OnTakeItem() {
    PuzleItemBehaviour::OnTakeItem();
    CheckMunicion();
    if (GameUIManager::instance) GameUIManager::instance->SetSlingShotButtonSprite();
}

void TirachinasBehaviour::OnDropItem() {
    WeaponShot::HideButtons();
    // A dropped slingshot looks empty even with stones left; municion is kept and the model is set
    // again when it is taken.
    ShowLoaded(false);
    PuzleItemBehaviour::OnDropItem();
}

void TirachinasBehaviour::Shoot() {
    if (municion <= 0 || !shootPoint) return;
    WeaponShot::Launch(piedraTemplate, *shootPoint, kShotImpulse);
    AudioManager::Get().PlaySound3DAtVector("slingshot", shootPoint->position());
    --municion;
    CheckMunicion();
}
