/*
 * Gives each object an instance id and a shared handle, and passes destruction requests to the
 * current world; without a world the static calls do nothing.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace engine {
namespace {
int nextInstanceId = 1;
}

Object::Object() : handle_(std::make_shared<ObjectHandle>()), instanceId_(nextInstanceId++) {
    handle_->object = this;
}

// Refs share the handle and can outlive the object; clearing it makes them read as empty.
Object::~Object() { handle_->object = nullptr; }

void Object::Destroy(Object* object, float delay) {
    if (!object || !World::current) return;
    World::current->ScheduleDestroy(*object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (!object || !World::current) return;
    World::current->DestroyNow(*object);
}

void Object::DontDestroyOnLoad(GameObject& object) {
    if (!World::current) return;
    GameObject* root = &object;
    while (GameObject* parent = root->parentObject()) root = parent;
    root->SetSceneRecursive(&World::current->persistentScene());
}

}  // namespace engine
