/*
 * Shared ground for the animation tests: a world stepped by hand in fixed frames, helpers that
 * build scenes and controllers from JSON text, and a component that logs the named calls it
 * receives. Animation events reach that component through the methods registered by name, and it
 * stamps each call with the game time, so a test can compare a whole run with a list of strings.
 * Registration happens in the fixture's constructor, before a test can load a scene that needs the
 * types.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ComponentMethods.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/Scene.h"
#include "engine/serialize/LoadContext.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/serialize/TypeRegistry.h"

namespace engine::test {

// Writes down every named call it gets with the game time it came at: "PlayStepSound@0.125".
class CallRecorder : public Component {
public:
    std::vector<std::string> calls;

    void PlayStepSound() { Add("PlayStepSound"); }
    void StartFreezeParticles() { Add("StartFreezeParticles"); }
    void FinishedFreezingPlayer() { Add("FinishedFreezingPlayer"); }
    void SkipIntro() { Add("SkipIntro"); }
    void EndCutScene() { Add("EndCutScene"); }

    // Ties the function names used in event JSON to the methods here. A name left out has no
    // handler, and its event would not be recorded.
    static void RegisterMethods() {
        ComponentMethods::Register<CallRecorder>("PlayStepSound", &CallRecorder::PlayStepSound);
        ComponentMethods::Register<CallRecorder>("StartFreezeParticles", &CallRecorder::StartFreezeParticles);
        ComponentMethods::Register<CallRecorder>("FinishedFreezingPlayer", &CallRecorder::FinishedFreezingPlayer);
        ComponentMethods::Register<CallRecorder>("SkipIntro", &CallRecorder::SkipIntro);
        ComponentMethods::Register<CallRecorder>("EndCutScene", &CallRecorder::EndCutScene);
    }

private:
    void Add(const char* what) {
        char text[64];
        // %g drops trailing zeros, so a call at one second reads "@1" and one at an eighth reads
        // "@0.125". Expected strings in the tests must be written the same way.
        std::snprintf(text, sizeof text, "%s@%g", what, Time::time);
        calls.emplace_back(text);
    }
};

// A world stepped in frames of 1/16 s, so times add up exactly.
class AnimationFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 16.f;

    // gtest builds a new fixture for each test, so these registrations are repeated every time.
    AnimationFixture() {
        RegisterAnimationTypes();
        CallRecorder::RegisterMethods();
        TypeRegistry::Component<CallRecorder>("CallRecorder");
    }

    // Builds a fixture scene from JSON text; fails the test on any load error.
    LoadResult LoadScene(const std::string& text) {
        Scene& scene = world.CreateScene("fixture", -1);
        world.SetActiveScene(&scene);
        LoadResult result = SceneLoader::LoadDocument(nlohmann::json::parse(text), "fixture.json", scene);
        EXPECT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
        return result;
    }
    // Tries the engine's own lookup first, then scans the current world's objects by name,
    // skipping empty slots; if several match in the scan, the last one wins. The result is a
    // reference, so the name must belong to an existing object.
    static GameObject& Find(const std::string& name) {
        GameObject* found = GameObject::Find(name);
        if (!found) {
            for (const auto& object : World::current->objects())
                if (object && object->name() == name) found = object.get();
        }
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kFrame);
    }
    // Rounds to the nearest whole frame: 1.3 s is 20.8 frames, which becomes 21. Expects a time of
    // zero or more.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // A controller from JSON text; fails the test when it does not read.
    static std::shared_ptr<const AnimatorController> Controller(const std::string& name, const std::string& text) {
        LoadContext context;
        // Set before reading, so that errors carry the file name.
        context.SetFile("test/" + name + ".json");
        auto controller = AnimatorController::Read(name, nlohmann::json::parse(text), context);
        EXPECT_TRUE(context.ok()) << (context.errors().empty() ? "" : context.errors().front());
        return controller;
    }

    // Built before the members of derived fixtures, which lets those create objects in their own
    // initialisers.
    World world;
};

}  // namespace engine::test
