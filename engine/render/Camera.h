#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

const char* ToString(CameraClearFlags flags);
bool ParseCameraClearFlags(const char* name, CameraClearFlags& out);

// A view into the world. Every enabled camera draws each frame, lowest depth first, so a
// cut-scene camera with a higher depth draws over the player's; it sees the layers of its
// culling mask. Skybox clears to the sky when RenderSettings::skybox is on, else to the
// background colour; Depth keeps the colour of the cameras drawn before it.
class Camera final : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color{0.19f, 0.3f, 0.47f, 1.f};
    Rect rect = Rect{0.f, 0.f, 1.f, 1.f};  // viewport, as fractions of the screen
    int cullingMask = ~0;

    // The enabled camera tagged "MainCamera" (the first one found), else null.
    static Camera* main();
    static std::vector<Camera*> allCameras();  // enabled ones, by depth

    void OnEnable() override;
    void OnDisable() override;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix(float aspect) const;
    float aspect() const;                 // from the current screen size and the viewport rect
    Rect pixelRect() const;               // the viewport in screen pixels
    // Screen points are pixels from the bottom-left corner; viewport points are 0..1.
    Ray ViewportPointToRay(Vector3 viewportPoint) const;
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;  // z is the distance in front of the camera
    Vector3 WorldToViewportPoint(Vector3 world) const;
};

}  // namespace engine
