/*
 * Keeps the list of puzzles with their solved flags, and draws the random values a new game
 * depends on. OnStartGame clears the flags and makes the draws; trigger volumes then report entry
 * and exit, and OnCompletePuzle marks a solution. Changes are announced through GameEvents.
 */
#include "src/core/GameEvents.h"
#include "src/items/PuzlesManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/items/CurrentMap.h"

using namespace engine;

void PuzlesManager::Awake() {
    instance = this;
    Object::DontDestroyOnLoad(gameObject());
    playerNearPuzle = PuzleName::NONE;
}

void PuzlesManager::OnDestroy() {
    // If a later manager has taken over instance, destroying the older one must not clear it.
    if (instance == this) instance = nullptr;
}

void PuzlesManager::OnStartGame() {
    for (GamePuzle& puzle : puzles) puzle.completed = false;
    idTrabajador = Random::Range(0, static_cast<int>(trabajadores.size()));
    // Three independent draws: 0.3, 0.5 and 0.2 all give false, as 0.5 is not above 0.5, and the
    // third lever is then forced to true.
    lever1 = Random::value() > 0.5f;
    lever2 = Random::value() > 0.5f;
    lever3 = Random::value() > 0.5f;
    // The crane never starts with every lever down.
    if (!lever1 && !lever2) lever3 = true;
    playerNearPuzle = PuzleName::NONE;
}

// Index 0 gives card 1, index 1 card 2 and so on up to index 6, card 7; an index outside that
// range also gives card 1.
PuzleItemName PuzlesManager::GetCardItemById() const {
    switch (idTrabajador) {
        case 1: return PuzleItemName::TARJETA_IDENTIFICACION_2;
        case 2: return PuzleItemName::TARJETA_IDENTIFICACION_3;
        case 3: return PuzleItemName::TARJETA_IDENTIFICACION_4;
        case 4: return PuzleItemName::TARJETA_IDENTIFICACION_5;
        case 5: return PuzleItemName::TARJETA_IDENTIFICACION_6;
        case 6: return PuzleItemName::TARJETA_IDENTIFICACION_7;
        default: return PuzleItemName::TARJETA_IDENTIFICACION_1;
    }
}

// Finds the first entry with this name on whichever map. The pointer refers into the puzles
// vector, so it must not be kept across a change to the list.
GamePuzle* PuzlesManager::GetPuzleData(PuzleName name) {
    for (GamePuzle& puzle : puzles)
        if (puzle.puzleName == name) return &puzle;
    return nullptr;
}

bool PuzlesManager::IsCompleted(PuzleName name) {
    const GamePuzle* puzle = GetPuzleData(name);
    return puzle && puzle->completed;
}

void PuzlesManager::OnCompletePuzle(PuzleName name) {
    const GameScene current = CurrentGameMap();
    GamePuzle* found = nullptr;
    // Unlike GetPuzleData, this also requires the current map: a puzzle listed for another map is
    // logged as an error and raises no event.
    for (GamePuzle& puzle : puzles)
        if (puzle.scene == current && puzle.puzleName == name) {
            found = &puzle;
            break;
        }
    if (!found) {
        Log::Error("No se ha encontrado el puzle " + ToString(name) + " en la lista");
        return;
    }
    found->OnComplete();
    GameEvents::puzzleSolved.Raise(name);
}

void PuzlesManager::OnEnterPuzleTrigger(PuzleName name) {
    const GamePuzle* puzle = GetPuzleData(name);
    if (!puzle || puzle->completed) return;
    playerNearPuzle = name;
    GameEvents::puzzleZoneEntered.Raise(name);
}

void PuzlesManager::OnLeavePuzleTrigger(PuzleName name) {
    const GamePuzle* puzle = GetPuzleData(name);
    if (!puzle || puzle->completed) return;
    playerNearPuzle = PuzleName::NONE;
    GameEvents::puzzleZoneLeft.Raise(PuzleName::NONE);
}

// Only the solved flags are cleared; the worker and lever draws stay until the next OnStartGame.
void PuzlesManager::ResetData() {
    for (GamePuzle& puzle : puzles) puzle.completed = false;
}
