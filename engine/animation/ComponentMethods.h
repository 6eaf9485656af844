#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Named no-argument methods of component types, so content can call game code by name: timeline
// signals ("@ctrl/GamePlayController" + "SkipIntro") and animator events ("PlayStepSound" reaches every
// component of the animator's object that registered it). A module registers its methods once, in its
// registration function next to its types:
//
//     ComponentMethods::Register<ZovBehaviour>("StartFreezeParticles", &ZovBehaviour::StartFreezeParticles);
//
// A method registered for a base class is found on every subclass.
class ComponentMethods {
public:
    template <class T>
    static void Register(std::string name, void (T::*method)());

    static bool Has(const Component& component, std::string_view name);
    // Calls the method on the component; false (and no call) when its type has no method of that name.
    static bool Invoke(Component& component, std::string_view name);
    // The first component of the object whose type has the method, or nullptr.
    static Component* FindReceiver(const GameObject& object, std::string_view name);
    static void Remove(std::string_view name);  // tests

private:
    struct Entry {
        std::string name;
        std::type_index type;
        std::function<bool(const Component&)> accepts;
        std::function<void(Component&)> call;
    };
    static void Add(Entry entry);
    static const Entry* Find(const Component& component, std::string_view name);
    static std::vector<Entry>& entries();
};

template <class T>
void ComponentMethods::Register(std::string name, void (T::*method)()) {
    static_assert(std::is_base_of_v<Component, T>, "methods are registered on component types");
    Add(Entry{std::move(name), std::type_index(typeid(T)),
              [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
              [method](Component& c) { (static_cast<T&>(c).*method)(); }});
}

}  // namespace engine
