/*
 * Supplies the component types, the event log and the fixture that serialization tests build on.
 * RegisterTestTypes tells TypeRegistry the name and fields of each type, so that JSON documents
 * can name them. SerializeTest calls it, empties the shared event log and builds a world, with
 * MORLATCH_CONTENT_DIR pointing at the serialize fixtures until the test ends. LoadText then turns
 * JSON text into a scene, and tests compare the Recorder events or the field values with what they
 * expect.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/serialize/PrefabLibrary.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/serialize/SerializeModule.h"
#include "engine/serialize/TypeRegistry.h"

namespace engine::test {

// Everything the lifecycle does to Recorders, in order: "a1.Awake", "a1.OnEnable", "loaded Alpha"...
inline std::vector<std::string>& Events() {
    // A local static of an inline function is one object across the program, so Recorders and
    // tests from different source files share this log.
    static std::vector<std::string> events;
    return events;
}

class Recorder : public Component {
public:
    std::string label;
    void Awake() override { Events().push_back(label + ".Awake"); }
    void OnEnable() override { Events().push_back(label + ".OnEnable"); }
    void Start() override { Events().push_back(label + ".Start"); }
    void Update() override {
        // The first Update alone is logged, so the log stays the same however many frames a test
        // steps.
        if (!updated_) Events().push_back(label + ".Update");
        updated_ = true;
    }
    void OnDisable() override { Events().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Events().push_back(label + ".OnDestroy"); }

private:
    bool updated_ = false;
};

enum class Mood { Calm, Angry, Sleepy };

struct Stat {
    std::string name;
    int value = 0;
    Mood mood = Mood::Calm;
};

// One field of every kind scene data has, with construction defaults that differ from zero.
class Everything : public Component {
public:
    bool flag = false;
    int count = 3;
    float speed = 1.5f;
    std::string label = "none";
    // Sleepy has the value 2, so a field that was zeroed instead of left alone reads as Calm and
    // shows.
    Mood mood = Mood::Sleepy;
    Vector2 size{1.f, 2.f};
    Vector3 offset{0.f, 1.f, 0.f};
    Color tint{1.f, 1.f, 1.f, 1.f};
    // One element by default tells replacing from appending: loading [1, 2] must not end as 7, 1,
    // 2.
    std::vector<int> numbers{7};
    std::vector<Stat> stats;
    Stat best;
    AnimationCurve curve;
    Ref<GameObject> target;
    Ref<Everything> peer;
    std::vector<Ref<GameObject>> targets;
};

// Door and Hinge refer to each other, so one of them has to be declared ahead.
class Hinge;
class Door : public Component {
public:
    Ref<Hinge> hinge;
    float angle = 90.f;
};
class Hinge : public Component {
public:
    Ref<Door> door;
    float stiffness = 1.f;
};
// Holds references into prefab instances from the scene.
class Keeper : public Component {
public:
    Ref<Door> door;
    Ref<Hinge> hinge;
    Ref<Door> houseDoor;
};

// Runs once per test, hence many times in one process, so registering a name again has to be
// harmless.
inline void RegisterTestTypes() {
    TypeRegistry::Enum<Mood>("Mood",
                             {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Sleepy", Mood::Sleepy}});
    TypeRegistry::Record<Stat>("Stat")
        .Field("name", &Stat::name)
        .Field("value", &Stat::value)
        .Field("mood", &Stat::mood);
    TypeRegistry::Component<Recorder>("Recorder").Field("label", &Recorder::label);
    TypeRegistry::Component<Everything>("Everything")
        .Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("speed", &Everything::speed)
        .Field("label", &Everything::label)
        .Field("mood", &Everything::mood)
        .Field("size", &Everything::size)
        .Field("offset", &Everything::offset)
        .Field("tint", &Everything::tint)
        .Field("numbers", &Everything::numbers)
        .Field("stats", &Everything::stats)
        .Field("best", &Everything::best)
        .Field("curve", &Everything::curve)
        .Field("target", &Everything::target)
        .Field("peer", &Everything::peer)
        .Field("targets", &Everything::targets);
    // Door's field points to Hinge before Hinge is registered, and Hinge's points back, so neither
    // order of these two lines would have each type known first.
    TypeRegistry::Component<Door>("Door").Field("hinge", &Door::hinge).Field("angle", &Door::angle);
    TypeRegistry::Component<Hinge>("Hinge").Field("door", &Hinge::door).Field("stiffness", &Hinge::stiffness);
    TypeRegistry::Component<Keeper>("Keeper")
        .Field("door", &Keeper::door)
        .Field("hinge", &Keeper::hinge)
        .Field("houseDoor", &Keeper::houseDoor);
}

// The test fixtures folder of the source tree.
inline std::string FixturesFolder() { return std::string(MORLATCH_CONTENT_DIR) + "/../tests/fixtures"; }

// A fresh world over the content folder tests/fixtures/serialize, with the test types and the scene
// loader installed.
class SerializeTest : public ::testing::Test {
protected:
    SerializeTest() {
        // The value is copied into a string before setenv runs, as setenv may invalidate the
        // pointer that getenv returned.
        const char* previous = std::getenv("MORLATCH_CONTENT_DIR");
        previousContent_ = previous ? previous : "";
        setenv("MORLATCH_CONTENT_DIR", (FixturesFolder() + "/serialize").c_str(), 1);
        PrefabLibrary::Clear();
        RegisterTestTypes();
        RegisterSerializeModule();
        // The log is static and outlives a test, so it is emptied here, before the new world can
        // add to it.
        Events().clear();
        world_ = std::make_unique<World>();
    }
    ~SerializeTest() override {
        // Destroyed by hand, because as a member it would go after this body, when the content
        // folder has already been switched back.
        world_.reset();
        if (previousContent_.empty())
            unsetenv("MORLATCH_CONTENT_DIR");
        else
            setenv("MORLATCH_CONTENT_DIR", previousContent_.c_str(), 1);
        PrefabLibrary::Clear();
    }

    // Loads a document given as JSON text into a fresh scene named "test.json".
    LoadResult LoadText(const std::string& text, const LoadOptions& options = {}) {
        // The scene itself is called "test"; "test.json" is the name handed over with the
        // document.
        Scene& scene = world_->CreateScene("test", -1);
        world_->SetActiveScene(&scene);
        // Malformed text makes parse throw, so it ends the test with an exception and does not
        // come back as a LoadResult.
        return SceneLoader::LoadDocument(nlohmann::json::parse(text), "test.json", scene, options);
    }

    // Puts a newline after each line, the last included: "a" and "b" give "a\nb\n", and an empty
    // list gives an empty text.
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    // Live objects (not being destroyed) in the world.
    size_t LiveObjects() const {
        size_t n = 0;
        for (const auto& object : world_->objects())
            if (object && !object->IsDestroying()) ++n;
        return n;
    }

    GameObject* Named(const std::string& name) const { return GameObject::Find(name); }

    std::unique_ptr<World> world_;

private:
    std::string previousContent_;
};

}  // namespace engine::test
