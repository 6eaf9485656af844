#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "src/items/GamePuzle.h"
#include "src/core/ItemNames.h"

// Every puzzle of every map and which of them the game in progress has solved, with the per-game draws
// some puzzles depend on: whose identity card opens the reader, which jacket hides the guard's key,
// which lever combination starts the crane. In memory only: the menu clears it.
class PuzlesManager : public engine::Component {
public:
    static inline PuzlesManager* instance = nullptr;

    std::vector<GamePuzle> puzles;          // scene data
    std::vector<std::string> trabajadores;  // scene data: worker names
    int idTrabajador = 0;
    int idChaqueta = 0;
    bool lever1 = false;
    bool lever2 = false;
    bool lever3 = false;
    PuzleName playerNearPuzle = PuzleName::NONE;

    void Awake() override;
    void OnDestroy() override;

    void OnStartGame();
    PuzleItemName GetCardItemById() const;
    GamePuzle* GetPuzleData(PuzleName name);
    bool IsCompleted(PuzleName name);
    void OnCompletePuzle(PuzleName name);
    void OnEnterPuzleTrigger(PuzleName name);
    void OnLeavePuzleTrigger(PuzleName name);
    void ResetData();
};
