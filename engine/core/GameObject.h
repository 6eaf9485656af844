#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;

// A thing in a scene: a transform, a set of components, an active flag, a tag and a layer.
// The world owns every game object; create them with GameObject::Create.
class GameObject final : public Object {
public:
    // Creates an active object in the active scene (or under `parent`, in its scene).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    template <class T, class... Args> T& AddComponent(Args&&... args);
    // Takes a component made elsewhere (the scene loader builds them from type names).
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Hierarchy shortcuts that avoid needing the Transform here.
    int childCount() const;
    GameObject* child(int index) const;
    GameObject* parentObject() const;

    // The first active object with that name / tag in any loaded scene.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class Object;
    GameObject(std::string name, Scene* scene);
    void CollectSubtree(std::vector<GameObject*>& out);
    void RefreshActiveInHierarchy();
    void ActivateComponents();
    void DeactivateComponents();
    void AwakeComponent(Component& component);
    void SetSceneRecursive(Scene* scene);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool doomed_ = false;  // destroyed; its slot in the world is freed in the next sweep
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args) {
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get())) {
            out.push_back(typed);
            if (firstOnly) return;
        }
    }
    for (int i = 0, n = childCount(); i < n; ++i) {
        child(i)->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject())
        if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace engine
