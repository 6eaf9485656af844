/*
 * Runs the paint gun's magazine: shots and refills change the count, then CheckMunicion() brings
 * the HUD in line with it. Taking the gun shows its buttons and dropping it hides them.
 */
#include "src/weapons/PistolaPinturaBehaviour.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "src/weapons/BolaPinturaBehaviour.h"
#include "src/weapons/WeaponShot.h"

using namespace engine;

// Sets the count without touching the HUD, unlike the video refill.
void PistolaPinturaBehaviour::Reset() { municion = kMunicionOnNewGame; }

void PistolaPinturaBehaviour::OnRechargeWithVideo() {
    municion = kMunicionAfterVideo;
    CheckMunicion();
}

void PistolaPinturaBehaviour::CheckMunicion() { WeaponShot::ShowMagazine(municion); }

// Into the hand first: taking it throws whatever was held, and that item's drop hides the buttons.
void PistolaPinturaBehaviour::OnTakeItem() {
    PuzleItemBehaviour::OnTakeItem();
    CheckMunicion();
    if (GameUIManager::instance) GameUIManager::instance->SetGunButtonSprite();
}

void PistolaPinturaBehaviour::OnDropItem() {
    WeaponShot::HideButtons();
    PuzleItemBehaviour::OnDropItem();
}

void PistolaPinturaBehaviour::Shoot() {
    if (municion <= 0 || !shootPoint) return;
    if (GameObject* ball = WeaponShot::Launch(bolaTemplate, *shootPoint, kShotImpulse)) {
        if (!ballMesh.empty()) {
            // One draw serves both lists: look 2 gives the ball ballMesh[2] and later the splash
            // manchas[2], so the two must keep the same order.
            const int look = Random::Range(0, static_cast<int>(ballMesh.size()));
            if (MeshRenderer* renderer = ball->GetComponent<MeshRenderer>())
                renderer->material = ballMesh[static_cast<size_t>(look)];
            if (BolaPinturaBehaviour* bola = ball->GetComponent<BolaPinturaBehaviour>()) bola->meshID = look;
        }
    }
    AudioManager::Get().PlaySound3DAtVector("paintshoot", shootPoint->position());
    --municion;
    // After the last ball (1 to 0) this swaps the shoot button for the recharge one.
    CheckMunicion();
}
