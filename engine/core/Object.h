#pragma once
#include <memory>
#include <string>

namespace engine {

class GameObject;

// Shared by an object and every Ref to it; cleared when the object is really destroyed.
struct ObjectHandle {
    class Object* object = nullptr;
};

// Base of everything the engine owns and game code refers to: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    // Destroy at the end of this frame (or after `delay` seconds of game time).
    static void Destroy(Object* object, float delay = 0.f);
    static void Destroy(Object& object, float delay = 0.f) { Destroy(&object, delay); }
    // Destroy now; for loaders rolling back and for tests. Game code uses Destroy.
    static void DestroyImmediate(Object* object);
    // Keep this object's root alive across scene loads.
    static void DontDestroyOnLoad(GameObject& object);

    // Set by Destroy, before the object is actually gone at the end of the frame.
    bool IsDestroying() const { return destroying_; }
    const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

protected:
    std::string name_;

private:
    friend class World;
    std::shared_ptr<ObjectHandle> handle_;
    int instanceId_;
    bool destroying_ = false;
};

}  // namespace engine
