/*
 * Converts between world, viewport and screen space for a camera, and finds the enabled cameras
 * through RenderRegistry. Both directions build on the same view and projection matrices and on
 * pixelRect, so a point and the ray through it agree as long as the screen size and the camera
 * stay the same.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
// Indexed by the enum's value, so the order must match CameraClearFlags and the count must match
// the loop below.
constexpr const char* kClearNames[] = {"Skybox", "SolidColor", "Depth", "Nothing"};
}

const char* ToString(CameraClearFlags flags) { return kClearNames[static_cast<int>(flags)]; }

// An unknown name returns false and leaves `out` untouched.
bool ParseCameraClearFlags(const char* name, CameraClearFlags& out) {
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(name, kClearNames[i]) == 0) {
            out = static_cast<CameraClearFlags>(i);
            return true;
        }
    return false;
}

Camera* Camera::main() {
    for (Camera* camera : RenderRegistry::cameras())
        if (camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy, so the registry keeps its own order.
    std::vector<Camera*> cameras = RenderRegistry::cameras();
    // Stable, so cameras of equal depth keep the order they were enabled in.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::OnEnable() { RenderRegistry::Add(this); }
void Camera::OnDisable() { RenderRegistry::Remove(this); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Scale never applies to a view; only where the camera is and where it looks.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix(float aspectRatio) const {
    const float nearPlane = std::max(nearClipPlane, 1e-3f);
    // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives far 0.301.
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    return Matrix4x4::Perspective(fieldOfView, aspectRatio, nearPlane, farPlane);
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    return Rect{rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // A viewport of no height gets a square aspect instead of a division by zero.
    return r.height > 0.f ? r.width / r.height : 1.f;
}

Ray Camera::ViewportPointToRay(Vector3 viewportPoint) const {
    const Matrix4x4 inverse = (projectionMatrix(aspect()) * worldToCameraMatrix()).inverse();
    const float x = viewportPoint.x * 2.f - 1.f, y = viewportPoint.y * 2.f - 1.f;
    // Unprojects the same point at both ends of GL clip depth, -1 and 1; the ray therefore starts
    // on the near plane, not at the camera.
    const Vector3 nearPoint = inverse.MultiplyPoint({x, y, -1.f});
    const Vector3 farPoint = inverse.MultiplyPoint({x, y, 1.f});
    return Ray{nearPoint, farPoint - nearPoint};
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    const Rect r = pixelRect();
    return ViewportPointToRay({(screenPoint.x - r.x) / r.width, (screenPoint.y - r.y) / r.height, 0.f});
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix(aspect()) * Vector4(view, 1.f);
    // A point in the camera's own plane has no projection; it reports the viewport centre rather
    // than dividing by nearly zero.
    if (std::abs(clip.w) < 1e-6f) return {0.5f, 0.5f, view.z};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    // With a viewport covering the right half of a 1920-pixel screen, v.x 0.5 becomes 960 + 0.5 *
    // 960 = 1440.
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

}  // namespace engine
