#pragma once
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

// The UI keys of the click dispatch: windows and controllers register the keys they answer when they
// start and drop them when they end. Keys match in lower case; the newest owner of a key answers it.
class UiKeys {
public:
    using Handler = std::function<void(engine::GameObject* item)>;

    static void Register(const std::string& key, const void* owner, Handler handler);
    static void UnregisterAll(const void* owner);
    // Runs the handler of the key; false when nobody answers it.
    static bool Dispatch(const std::string& key, engine::GameObject* item);
    static bool Has(const std::string& key);
    static std::string Lower(std::string key);
};
