#include "src/menus/LogoBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/core/GameState.h"
#include "src/core/SceneTable.h"
#include "src/core/SceneTransitions.h"
#include "src/menus/LogoClip.h"

using namespace engine;

void LogoBehaviour::Start() {
    LogoClip* clip = vp.get();
    if (!clip) return OnError("the logo scene has no clip player");
    // The clip may outlive this object for a frame: each handler checks that we still exist.
    const Ref<LogoBehaviour> self(this);
    clip->prepareCompleted = [self](LogoClip& played) {
        if (LogoBehaviour* logo = self.get()) logo->OnPrepared(played);
    };
    clip->loopPointReached = [self](LogoClip&) {
        if (LogoBehaviour* logo = self.get()) logo->OnEndReached();
    };
    clip->errorReceived = [self](LogoClip&, const std::string& message) {
        if (LogoBehaviour* logo = self.get()) logo->OnError(message);
    };
    clip->Prepare();
}

void LogoBehaviour::OnPrepared(LogoClip& clip) {
    Log::Info("Play the video");
    clip.Play();
}

void LogoBehaviour::OnEndReached() {
    Log::Info("End Reached");
    LoadConfigurationScene();
}

void LogoBehaviour::OnError(const std::string& message) {
    Log::Warning("[VideoPlayer] Play Movie Error: " + message);
    LoadConfigurationScene();
}

void LogoBehaviour::LoadConfigurationScene() {
    gameObject().SetActive(false);
    if (!SceneTransitions::instance) {
        Log::Error("LogoBehaviour: no transition manager in the logo scene");
        return;
    }
    // A second visit of the logo (the game manager is alive) goes straight back to the menu.
    const SceneTable& scenes = SceneTable::Get();
    SceneTransitions::instance->FadeOut(GameState::current ? scenes.menu() : scenes.configuration(), 0.05f);
}
