/*
 * Copies one component's fog, ambient and sky fields into the static RenderSettings members,
 * overwriting what was there. Values are neither merged nor restored, so the last Apply wins, and
 * a field added to the component needs its own line here.
 */
#include "engine/render/SceneRenderSettings.h"

namespace engine {

void SceneRenderSettings::Apply() const {
    RenderSettings::fog = fog;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::ambientMode = ambientMode;
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::ambientEquatorColor = ambientEquatorColor;
    RenderSettings::ambientGroundColor = ambientGroundColor;
    RenderSettings::skybox = skybox;
    RenderSettings::skyTopColor = skyTopColor;
    RenderSettings::skyHorizonColor = skyHorizonColor;
    RenderSettings::skyGroundColor = skyGroundColor;
}

}  // namespace engine
