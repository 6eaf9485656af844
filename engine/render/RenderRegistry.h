#pragma once
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;

// The enabled cameras, lights and mesh renderers, in the order they were enabled. Components add
// themselves in OnEnable and leave in OnDisable, so the renderer never searches the world, and
// Camera::main works in the headless build where no renderer draws.
class RenderRegistry {
public:
    static const std::vector<Camera*>& cameras() { return cameras_; }
    static const std::vector<Light*>& lights() { return lights_; }
    static const std::vector<MeshRenderer*>& meshRenderers() { return meshRenderers_; }

    static void Add(Camera* camera) { Add(cameras_, camera); }
    static void Remove(Camera* camera) { Remove(cameras_, camera); }
    static void Add(Light* light) { Add(lights_, light); }
    static void Remove(Light* light) { Remove(lights_, light); }
    static void Add(MeshRenderer* renderer) { Add(meshRenderers_, renderer); }
    static void Remove(MeshRenderer* renderer) { Remove(meshRenderers_, renderer); }

private:
    template <class T> static void Add(std::vector<T*>& list, T* item) {
        for (T* existing : list)
            if (existing == item) return;
        list.push_back(item);
    }
    template <class T> static void Remove(std::vector<T*>& list, T* item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + static_cast<long>(i));
                return;
            }
    }
    static inline std::vector<Camera*> cameras_;
    static inline std::vector<Light*> lights_;
    static inline std::vector<MeshRenderer*> meshRenderers_;
};

}  // namespace engine
