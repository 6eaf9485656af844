/*
 * Describes the render components to the engine's type registry, so that scene data can create
 * them and have its values checked. RegisterRenderTypes hooks the look reset into scene loading,
 * then registers the enums, then the components with their fields and limits, and last the "shape"
 * section, which turns JSON into a MeshRenderer. Two helpers do checks that a limit on one field
 * cannot express: whether a material name exists, and whether a camera's clip planes are in order.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/DragLookZone.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/ShapeSection.h"
#include "engine/serialize/FieldCodec.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/serialize/TypeRegistry.h"

namespace engine {

namespace {

// The material table scenes are checked against, read once per content folder.
bool IsKnownMaterial(const std::string& name) {
    // Both statics live as long as the program, so checking many objects of a scene reads the
    // table once. This copy serves only the name check; the Renderer loads its own library for
    // drawing.
    static std::string loadedFrom;
    static MaterialLibrary library;
    const std::string path = MaterialLibrary::DefaultPath();
    if (path != loadedFrom) {
        library.LoadFile(path);
        // Recorded whatever LoadFile reports, so a path is not read again until DefaultPath
        // returns a different one. Edits to the file under the same path are not picked up here.
        loadedFrom = path;
    }
    return library.Has(name);
}

// Nothing is drawn unless something lies between the clip planes.
void CheckCamera(const Camera& camera, LoadContext& context) {
    // Compares two fields, which the fixed limits on each one cannot do. Equal planes are refused
    // too: near 0.3 with far 0.3 leaves no depth to draw.
    if (camera.farClipPlane > camera.nearClipPlane) return;
    FieldScope field(context, "farClipPlane");
    context.Error("the far clip plane must lie beyond the near one (" + FormatNumber(camera.nearClipPlane) + ")");
}

}  // namespace

void RegisterRenderTypes() {
    // A scene starts from the default look, or its own SceneRenderSettings: never from what the
    // last scene or a game mode's fog left behind.
    SceneManager::AddLoadResetHook(&RenderSettings::Reset);
    // The strings are the spellings used in data and are separate from the C++ enumerators.
    // Changing a string breaks the scenes that use it, while renaming an enumerator does not.
    TypeRegistry::Enum<CameraClearFlags>("CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                              {"SolidColor", CameraClearFlags::SolidColor},
                                                              {"Depth", CameraClearFlags::Depth},
                                                              {"Nothing", CameraClearFlags::Nothing}});
    TypeRegistry::Enum<LightType>("LightType", {{"Directional", LightType::Directional},
                                                {"Point", LightType::Point},
                                                {"Spot", LightType::Spot}});
    TypeRegistry::Enum<FogMode>("FogMode", {{"Linear", FogMode::Linear},
                                            {"Exponential", FogMode::Exponential},
                                            {"ExponentialSquared", FogMode::ExponentialSquared}});
    TypeRegistry::Enum<AmbientMode>("AmbientMode", {{"Flat", AmbientMode::Flat}, {"Trilight", AmbientMode::Trilight}});

    // The tangent of half the view angle is 0 at 0 degrees and has no finite value at 180, so both
    // ends are left out. CheckCamera handles the relation between the two clip planes.
    TypeRegistry::Component<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView).Above(0).Below(180)
        .Field("nearClipPlane", &Camera::nearClipPlane).Above(0)
        .Field("farClipPlane", &Camera::farClipPlane).Above(0)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("rect", &Camera::rect)
        .Field("cullingMask", &Camera::cullingMask)
        .Check(&CheckCamera);
    // These limits cover scene data only. Code can still assign any value to a Light, which is why
    // Renderer::SelectLights bounds the range and the spot angle again.
    TypeRegistry::Component<Light>("Light")
        .Field("lightType", &Light::type)  // "type" names the component itself
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity).Min(0)
        .Field("range", &Light::range).Above(0)
        .Field("spotAngle", &Light::spotAngle).Above(0).Below(180);
    TypeRegistry::Component<DragLookZone>("DragLookZone")
        .Field("target", &DragLookZone::target)
        .Field("degreesPerPixel", &DragLookZone::degreesPerPixel)
        .Field("pitchLimit", &DragLookZone::pitchLimit).Min(0).Max(90);
    // Scenes give a MeshRenderer through the "shape" section; the component stays addable by
    // code only, since its shape is not a plain field.
    TypeRegistry::Component<SceneRenderSettings>("SceneRenderSettings")
        .Field("fog", &SceneRenderSettings::fog)
        .Field("fogMode", &SceneRenderSettings::fogMode)
        .Field("fogColor", &SceneRenderSettings::fogColor)
        .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance).Min(0)
        .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance).Min(0)
        .Field("fogDensity", &SceneRenderSettings::fogDensity).Min(0)
        .Field("ambientMode", &SceneRenderSettings::ambientMode)
        .Field("ambientLight", &SceneRenderSettings::ambientLight)
        .Field("ambientEquatorColor", &SceneRenderSettings::ambientEquatorColor)
        .Field("ambientGroundColor", &SceneRenderSettings::ambientGroundColor)
        .Field("skybox", &SceneRenderSettings::skybox)
        .Field("skyTopColor", &SceneRenderSettings::skyTopColor)
        .Field("skyHorizonColor", &SceneRenderSettings::skyHorizonColor)
        .Field("skyGroundColor", &SceneRenderSettings::skyGroundColor);

    // Both checks come before AddComponent, so a refused section reports its error and leaves the
    // object without a MeshRenderer.
    SceneLoader::RegisterSection("shape", [](GameObject& object, const nlohmann::json& section, LoadContext& context) {
        ShapeSection parsed;
        std::string error;
        if (!ShapeSection::Parse(section, parsed, error)) {
            context.Error(error);
            return;
        }
        // An empty name skips the lookup and is stored as it is; the Renderer passes it to its own
        // library when it gathers the draws.
        if (!parsed.material.empty() && !IsKnownMaterial(parsed.material)) {
            context.Error("'material': unknown material '" + parsed.material + "' (render/materials.json)");
            return;
        }
        // Shape and material are filled in after the component exists. The Renderer reads them
        // afresh for each frame it builds, so it needs no notice of the change.
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.shape = parsed.shape;
        renderer.material = parsed.material;
    });
}

}  // namespace engine
