#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/core/SceneTransitions.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class Scene;
class Text;
}  // namespace engine

// The one owner of scene loading: every scene change fades to an opaque overlay with a short message,
// tells the game manager that the old scene finishes, loads the next one (at once or after a delay),
// tells the game manager that it loaded and fades the overlay away. Lives in the logo scene and
// survives every load.
class TransitionManager : public engine::Component, public SceneTransitions {
public:
    static inline TransitionManager* instance = nullptr;

    engine::Ref<engine::Image> fadeBackground;  // scene data
    engine::Ref<engine::Canvas> mCanvas;        // taken from the object when absent
    int targetScene = 0;
    bool loading = false;
    int previousScene = 0;
    engine::Ref<engine::CanvasGroup> fadeContent;       // scene data
    bool logEnabled = false;                            // scene data
    engine::Ref<engine::Text> gameplayMessage;          // scene data
    engine::Ref<engine::CanvasGroup> lifesLeftMessage;  // scene data, unused
    engine::Ref<engine::Text> loadingMessage;           // scene data
    engine::Ref<engine::Text> lifesText;                // scene data, unused

    // Build index of the scene most recently loaded through the loaded-scene callback (0 at first).
    int currentLoadedSceneIndex() const { return currentLoadedScene_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void FadeOut(int sceneIndex, float duration) override;
    bool isLoading() const override { return loading; }
    void FadeIn(float duration);
    void OnLevelFinishedLoading(engine::Scene& scene);

private:
    void PrepareFadeOut();
    void OnFadeOutComplete();
    void PrepareFadeIn();
    void OnFadeInComplete();
    void LoadTarget();
    engine::Routine LoadSceneAfter(int sceneIndex, float seconds);
    std::string NextSceneMessage() const;
    void StopFades();
    void SetBackgroundBlocksTouches(bool blocks);

    int currentLoadedScene_ = 0;
    int sceneLoadedListener_ = 0;
    engine::RoutineId delayedLoad_;
};
