/*
 * Gives render tests a small world to fill with cameras, boxes and lights, and a record of the
 * frame the renderer built from them. Construction resets static settings and hands the renderer a
 * recording backend. A test then creates objects through the Make helpers, calls Frame to step the
 * world once, and inspects the result, looking up a mesh's draw with DrawOf.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace engine::test {

// A world whose renderer keeps every frame it builds (the null backend with keepFrames), on a
// 1280 x 720 screen with the built-in quality levels at their default.
class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() {
        Screen::SetSize(1280, 720);
        RenderSettings::Reset();
        QualitySettings::UseBuiltInLevels();
        auto backend = std::make_unique<NullRenderBackend>();
        backend->keepFrames = true;
        // The raw pointer must be taken before the move on the next line, which leaves the
        // unique_ptr empty. The renderer owns the backend from then on, so this pointer only
        // observes it.
        null = backend.get();
        renderer().SetBackend(std::move(backend));
    }
    // RenderSettings is static and outlives the fixture, so a look set by one test would otherwise
    // still apply in the next.
    ~RenderFixture() override { RenderSettings::Reset(); }

    Renderer& renderer() { return world.Subsystem<Renderer>(); }
    const RenderFrame& Frame() {
        world.Step(1.f / 60.f);
        // Refers to the backend's own lastFrame, not a copy: read what is needed from it before
        // stepping the world again.
        return null->lastFrame;
    }

    Camera& MakeCamera(const std::string& name, Vector3 position, Vector3 euler = {}, float depth = 0.f) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(position);
        object.transform().SetEulerAngles(euler);
        Camera& camera = object.AddComponent<Camera>();
        camera.depth = depth;
        return camera;
    }
    MeshRenderer& MakeBox(const std::string& name, Vector3 position, const std::string& material = "",
                          Vector3 size = Vector3::one()) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(position);
        MeshRenderer& mesh = object.AddComponent<MeshRenderer>();
        // The size goes into the shape; the transform keeps its default scale.
        mesh.shape = PrimitiveShape{PrimitiveType::Box, size};
        mesh.material = material;
        return mesh;
    }
    Light& MakeLight(const std::string& name, LightType type, Vector3 position, float intensity = 1.f) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(position);
        Light& light = object.AddComponent<Light>();
        light.type = type;
        light.intensity = intensity;
        return light;
    }
    // Index of the draw made for a renderer, or -1.
    static int DrawOf(const RenderFrame& frame, const MeshRenderer& mesh) {
        // Matches on exact position, and the first match wins, so boxes that a test wants to tell
        // apart need different positions.
        for (size_t i = 0; i < frame.draws.size(); ++i)
            if (frame.draws[i].centre == mesh.transform().position()) return static_cast<int>(i);
        return -1;
    }

    World world;
    NullRenderBackend* null = nullptr;
};

}  // namespace engine::test
