#pragma once

// The scene changes as features may ask for them: a fade to an opaque overlay, then the load. The
// transition manager (the scene flow) implements it and is `instance` for the whole run.
class SceneTransitions {
public:
    static inline SceneTransitions* instance = nullptr;

    virtual void FadeOut(int sceneIndex, float duration) = 0;
    virtual bool isLoading() const = 0;

protected:
    ~SceneTransitions() = default;
};
