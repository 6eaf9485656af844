#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name, a build index (-1 outside the build list) and the objects in it.
// The world owns scenes; the scene manager loads and unloads them.
class Scene {
public:
    Scene(std::string name, int buildIndex, std::string path = {})
        : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class World;
    std::string name_;
    std::string path_;
    int buildIndex_;
    bool loaded_ = true;
};

}  // namespace engine
