/*
 * Finds a scene's top-level objects by filtering the current world's object list, since the scene
 * itself stores no objects.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (!World::current) return roots;
    for (const auto& object : World::current->objects())
        if (object && object->scene() == this && !object->parentObject()) roots.push_back(object.get());
    return roots;
}

}  // namespace engine
