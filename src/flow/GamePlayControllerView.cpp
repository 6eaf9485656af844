// Fog and view distance by game mode. What this changes in the global look lasts until the next scene
// load, which starts again from that scene's own render settings.
#include "src/flow/GamePlayController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "src/flow/GameManager.h"
#include "src/player/PlayerController.h"

using namespace engine;

namespace {
constexpr float kExtremeFogStart = 6.f;
constexpr float kExtremeFogEnd = 9.f;
constexpr float kExtremeFarClip = 15.f;
constexpr float kExtremeCutSceneFarClip = 45.f;
constexpr float kNormalFarClip = 300.f;
}  // namespace

void GamePlayController::UpdateFog(bool forCutScene, float start, float end) {
    const bool extreme = GameManager::instance &&
                         GameManager::instance->selectedGameMode == static_cast<int>(GameMode::EXTREME);
    // The player's own camera; a scene without the player yet has its view camera as playerCamera.
    Camera* camera = nullptr;
    if (PlayerController::instance && PlayerController::instance->childCam)
        camera = PlayerController::instance->childCam->gameObject().GetComponent<Camera>();
    if (!camera && playerCamera) camera = playerCamera->gameObject().GetComponentInChildren<Camera>(true);
    if (extreme) {
        RenderSettings::fog = true;
        RenderSettings::fogMode = FogMode::Linear;
        RenderSettings::fogStartDistance = forCutScene ? start : kExtremeFogStart;
        RenderSettings::fogEndDistance = forCutScene ? end : kExtremeFogEnd;
        RenderSettings::fogColor = Color{0.f, 0.f, 0.f, 1.f};
        if (camera) camera->farClipPlane = forCutScene ? kExtremeCutSceneFarClip : kExtremeFarClip;
        RenderSettings::ambientMode = AmbientMode::Flat;
        RenderSettings::ambientLight = Color{0.f, 0.f, 0.f, 1.f};
        RenderSettings::skybox = false;
    } else {
        RenderSettings::fog = false;
        if (camera) camera->farClipPlane = kNormalFarClip;
    }
}
