/*
 * Holds an object's components and drives their Awake, OnEnable and OnDisable as activity changes.
 * SetActive alters the object's own flag, RefreshActiveInHierarchy combines it with the parent's
 * result and passes a change down the tree, and the component walks run the callbacks. While the
 * world has awakening suspended, activation is queued there instead, whereas deactivation runs at
 * once. Start isn't called here, only queued with the world. The static searches scan the world's
 * object list.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : scene_(scene) { name_ = std::move(name); }
GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return World::current->CreateGameObject(std::move(name), parent);
}

// The back pointer is set before Awake can run, since Component's accessors dereference it. On an
// inactive object the component just waits for activation.
Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.gameObject_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        if (World::current->awakeSuspended())
            World::current->QueueAwake(*this);
        else
            AwakeComponent(added);
    }
    return added;
}

int GameObject::childCount() const { return transform_->childCount(); }
GameObject* GameObject::child(int index) const {
    Transform* t = transform_->GetChild(index);
    return t ? &t->gameObject() : nullptr;
}
GameObject* GameObject::parentObject() const {
    return transform_ && transform_->parent() ? &transform_->parent()->gameObject() : nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* parent = parentObject();
    // The parent's cached result is enough, so a parent must be refreshed before its children. An
    // object with its own flag on under an inactive parent stays inactive.
    const bool now = activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        if (World::current->awakeSuspended())
            World::current->QueueAwake(*this);
        else
            ActivateComponents();
    } else {
        DeactivateComponents();
    }
    // Callbacks run during the descent and may change the child list, so it is copied first.
    std::vector<GameObject*> children;
    for (int i = 0, n = childCount(); i < n; ++i) children.push_back(child(i));
    for (GameObject* c : children) c->RefreshActiveInHierarchy();
}

void GameObject::AwakeComponent(Component& component) {
    if (!component.awoken_) {
        // Set first, so that an activity change inside Awake can't run it again.
        component.awoken_ = true;
        component.Awake();
    }
    // Checked after Awake, which may have disabled the component, deactivated the object or,
    // through SetEnabled, already caused OnEnable.
    if (component.enabled_ && !component.enableCalled_ && activeInHierarchy_) {
        component.enableCalled_ = true;
        component.OnEnable();
        World::current->QueueStart(component);
    }
}

// Components may add components or change activity from Awake, so walk by index and re-check.
void GameObject::ActivateComponents() {
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) AwakeComponent(*components_[i]);
}

void GameObject::DeactivateComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        // Goes by enableCalled_, not enabled_, so a component whose OnEnable never ran gets no
        // OnDisable.
        if (!component.enableCalled_) continue;
        component.enableCalled_ = false;
        component.OnDisable();
        component.StopAllCoroutines();
    }
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (int i = 0, n = childCount(); i < n; ++i) child(i)->CollectSubtree(out);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (int i = 0, n = childCount(); i < n; ++i) child(i)->SetSceneRecursive(scene);
}

GameObject* GameObject::Find(std::string_view name) {
    // Slots may be null, and the first match in list order wins.
    for (const auto& object : World::current->objects())
        if (object && object->activeInHierarchy_ && object->name() == name) return object.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& object : World::current->objects())
        if (object && object->activeInHierarchy_ && object->tag_ == tag) return object.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (const auto& object : World::current->objects())
        if (object && object->activeInHierarchy_ && object->tag_ == tag) found.push_back(object.get());
    return found;
}

}  // namespace engine
