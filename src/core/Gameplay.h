#pragma once
#include "src/core/GameTypes.h"
#include "src/core/ItemNames.h"

class PuzleItemBehaviour;
class UseAnimationAction;
struct AnimationActionData;

// What the features may ask of the running gameplay scene. The scene's gameplay controller (the scene
// flow, above the features) implements it and is `instance` while its scene runs; features call
// these in the order their own steps need.
class Gameplay {
public:
    static inline Gameplay* instance = nullptr;

    virtual GameScene gameplayScene() const = 0;
    virtual GameplayState currentGameplayState() const = 0;

    virtual void OnInitializeGameplay() = 0;
    virtual void OnUsePuzleItem(PuzleName puzleName, bool completeOnInitialize) = 0;
    virtual void OnUsePuzleItem(PuzleItemName puzleItemName) = 0;
    virtual void OnMakePuzleAction(PuzleName puzleName, bool completeOnInitialize) = 0;
    virtual void OnDoAnimationAction(UseAnimationAction* anim, AnimationActionData& data) = 0;
    virtual void OnStartAnimationAction(UseAnimationAction* animAction) = 0;
    virtual void OnEndAnimationAction(UseAnimationAction* animAction) = 0;
    virtual void OnTakePuzleItem(PuzleItemBehaviour* item) = 0;
    virtual void OnDropPuzleItem(PuzleItemBehaviour* item) = 0;
    virtual void OnPlayerHide() = 0;
    virtual void OnPlayerUnHide() = 0;
    // The enemy's catch: the attack starts (the player is frozen), then it has finished holding him.
    virtual void OnStartGetAttacked() = 0;
    virtual void OnGetCatched() = 0;
    // Fog and view distance by game mode; a cut scene may see farther.
    virtual void UpdateFog(bool forCutScene, float start, float end) = 0;

protected:
    ~Gameplay() = default;
};
