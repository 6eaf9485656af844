#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/serialize/LoadContext.h"

namespace engine {

class Component;
using Json = nlohmann::json;

// How one C++ value type is read from scene data and written back (for debugging). Specialised in
// FieldCodec.h for bool, integers, float, string, enums, Vector2/3/4, Quaternion, Color, Rect,
// AnimationCurve, Ref<T>, std::vector<T>; any other class type is looked up at load time among the
// registered records and values.
template <class V, class Enable = void>
struct FieldCodec;

// One field of a registered type.
struct FieldInfo {
    std::string name;
    std::string (*typeName)() = nullptr;  // "float", "list of GameModeData", "reference to Door"...
    // `target` is the Component* of a component type, or the record itself for a record type.
    std::function<void(void* target, const Json& value, LoadContext& context)> read;
    std::function<Json(const void* target)> write;
};

enum class TypeKind { Component, Record, Value, Enum };

// Everything the registry knows about one type name.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Record;
    std::vector<FieldInfo> fields;           // own fields, in registration order (base fields come first)
    std::optional<std::type_index> base;     // components: a registered base class whose fields we inherit
    std::function<std::unique_ptr<Component>()> create;  // components; empty for ones scenes cannot add
    std::function<Json()> defaults;                      // the fields of a freshly constructed instance
    // Values with their own codec (registered with TypeRegistry::Value).
    std::function<void(void* value, const Json& json, LoadContext& context)> readValue;
    std::function<Json(const void* value)> writeValue;
    // Enums: names and values, in declaration order.
    std::vector<std::pair<std::string, long long>> enumValues;
};

// Every type that scene data can name: components with their fields, plain records (nested in fields and
// lists), enums by name and custom value types. The same table serves loading, validation and debugging.
//
// Registration lives in one function per module, one line per field, with the defaults being whatever
// the constructor leaves:
//
//     void RegisterPhysicsTypes() {
//         TypeRegistry::Component<BoxCollider>("BoxCollider")
//             .Field("isTrigger", &BoxCollider::isTrigger)
//             .Field("center", &BoxCollider::center)
//             .Field("size", &BoxCollider::size);
//         TypeRegistry::Enum<ForceMode>("ForceMode", {{"Force", ForceMode::Force}, {"Impulse", ForceMode::Impulse}});
//         TypeRegistry::Record<GameModeData>("GameModeData").Field("mode", &GameModeData::mode)
//             .Field("rules", &GameModeData::rules);
//     }
//
// Why functions and not self-registering statics: the engine and game modules are static libraries and
// the linker drops any object file nobody references, static registrars included. So each module lists
// its registration function in the CMake global property MORLATCH_REGISTRATIONS, in its own
// CMakeLists.txt:
//
//     set_property(GLOBAL APPEND PROPERTY MORLATCH_REGISTRATIONS engine::RegisterPhysicsTypes)
//
// and the programs (headless host, desktop, web, tools/validate) call engine::RegisterAllModules()
// (app/host/ModuleRegistry.h), generated from that list. A unit test calls its own module's function.
// Registering a type again (a test and the host both calling it) replaces the earlier entry, so the
// functions may run more than once.
class TypeRegistry {
public:
    template <class T, bool IsComponent>
    class Builder;

    // A component type that scenes add by name: {"type": "BoxCollider", "size": [1, 2, 1]}.
    template <class T>
    static Builder<T, true> Component(std::string name);
    // A plain record, read from a JSON object wherever a field of that type appears.
    template <class T>
    static Builder<T, false> Record(std::string name);
    // An enum, read by name (or by its integer value).
    template <class E>
    static void Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values);
    // An enum declared with MORLATCH_ENUM, by its own name table: TypeRegistry::Enum<GameScene>("GameScene", GameSceneNames()).
    template <class E>
    static void Enum(std::string name, const std::vector<std::pair<std::string, long long>>& entries);
    // A value type with its own reader: read reports problems through context.Error.
    template <class V>
    static void Value(std::string name, std::function<void(V&, const Json&, LoadContext&)> read,
                      std::function<Json(const V&)> write);

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    // The registered type of a live component (its dynamic type), or nullptr.
    static const TypeInfo* FindComponentType(const engine::Component& component);
    // Registered name of a C++ type, or `fallback`.
    static std::string NameOf(std::type_index type, const char* fallback = "value");

    // All fields of a type, inherited ones first.
    static std::vector<const FieldInfo*> Fields(const TypeInfo& type);
    static const FieldInfo* FindField(const TypeInfo& type, std::string_view name);
    // Reads every key of `object` into `target` ("unknown field" for a key the type lacks), skipping `ignore`.
    static void ReadFields(const TypeInfo& type, void* target, const Json& object, LoadContext& context,
                           std::initializer_list<std::string_view> ignore = {});
    static Json WriteFields(const TypeInfo& type, const void* target);
    // "unknown field of Door (it has openAngle, isOpen, ...)".
    static std::string UnknownFieldMessage(const TypeInfo& type);
    // A new component of a registered type, or nullptr.
    static std::unique_ptr<engine::Component> Create(std::string_view name);
    // Every registered type, sorted by name.
    static std::vector<const TypeInfo*> All();
    static void Remove(std::string_view name);  // tests

    // Used by the codecs.
    static void ReadEnum(std::type_index type, long long& out, const Json& json, LoadContext& context);
    static Json WriteEnum(std::type_index type, long long value);
    static void ReadRegistered(std::type_index type, void* value, const Json& json, LoadContext& context);
    static Json WriteRegistered(std::type_index type, const void* value);

private:
    static TypeInfo& Add(std::string name, std::type_index type, TypeKind kind);
};

template <class T, bool IsComponent>
class TypeRegistry::Builder {
public:
    explicit Builder(TypeInfo& info) : info_(&info) {}

    // A public data member: .Field("openAngle", &Door::openAngle). Members of a base class work too.
    template <class M, class C>
    Builder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
        info_->fields.push_back(FieldInfo{
            name, &FieldCodec<M>::Name,
            [member](void* target, const Json& value, LoadContext& context) {
                FieldCodec<M>::Read(Self(target)->*member, value, context);
            },
            [member](const void* target) { return FieldCodec<M>::Write(Self(target)->*member); }});
        return *this;
    }

    // A value set through a setter: .Property("text", &Text::text, &Text::SetText). References cannot be
    // properties (they are bound after the setter would have run).
    template <class Getter, class Setter>
    Builder& Property(const char* name, Getter getter, Setter setter) {
        using V = std::decay_t<std::invoke_result_t<Getter, const T&>>;
        info_->fields.push_back(FieldInfo{
            name, &FieldCodec<V>::Name,
            [getter, setter](void* target, const Json& value, LoadContext& context) {
                T* self = Self(target);
                V temporary = std::invoke(getter, *self);
                const size_t before = context.errors().size();
                const size_t references = context.pendingReferences();
                FieldCodec<V>::Read(temporary, value, context);
                if (context.pendingReferences() != references)
                    context.Error("a property cannot hold references");
                else if (context.errors().size() == before)
                    std::invoke(setter, *self, std::move(temporary));
            },
            [getter](const void* target) { return FieldCodec<V>::Write(std::invoke(getter, *Self(target))); }});
        return *this;
    }

    // Inherit the fields of a registered base component (registered before or after this one).
    template <class B>
    Builder& Base() {
        static_assert(IsComponent && std::is_base_of_v<B, T>, "Base is for component classes");
        info_->base = std::type_index(typeid(B));
        return *this;
    }

private:
    static T* Self(void* target) {
        if constexpr (IsComponent)
            return static_cast<T*>(static_cast<engine::Component*>(target));
        else
            return static_cast<T*>(target);
    }
    static const T* Self(const void* target) {
        if constexpr (IsComponent)
            return static_cast<const T*>(static_cast<const engine::Component*>(target));
        else
            return static_cast<const T*>(target);
    }
    TypeInfo* info_;
};

template <class T>
TypeRegistry::Builder<T, true> TypeRegistry::Component(std::string name) {
    static_assert(std::is_base_of_v<engine::Component, T>, "components derive from engine::Component");
    TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Component);
    if constexpr (std::is_default_constructible_v<T>) {
        info.create = [] { return std::unique_ptr<engine::Component>(std::make_unique<T>()); };
        info.defaults = [type = std::type_index(typeid(T))] {
            T fresh;
            const TypeInfo* self = Find(type);
            return self ? WriteFields(*self, static_cast<const engine::Component*>(&fresh)) : Json::object();
        };
    }
    return Builder<T, true>(info);
}

template <class T>
TypeRegistry::Builder<T, false> TypeRegistry::Record(std::string name) {
    static_assert(std::is_default_constructible_v<T>, "records are default constructible");
    TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Record);
    info.defaults = [type = std::type_index(typeid(T))] {
        T fresh;
        const TypeInfo* self = Find(type);
        return self ? WriteFields(*self, &fresh) : Json::object();
    };
    return Builder<T, false>(info);
}

template <class E>
void TypeRegistry::Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>, "Enum registers an enum type");
    TypeInfo& info = Add(std::move(name), typeid(E), TypeKind::Enum);
    for (const auto& [text, value] : values) info.enumValues.emplace_back(text, static_cast<long long>(value));
}

template <class E>
void TypeRegistry::Enum(std::string name, const std::vector<std::pair<std::string, long long>>& entries) {
    static_assert(std::is_enum_v<E>, "Enum registers an enum type");
    TypeInfo& info = Add(std::move(name), typeid(E), TypeKind::Enum);
    info.enumValues = entries;
}

template <class V>
void TypeRegistry::Value(std::string name, std::function<void(V&, const Json&, LoadContext&)> read,
                         std::function<Json(const V&)> write) {
    TypeInfo& info = Add(std::move(name), typeid(V), TypeKind::Value);
    info.readValue = [read](void* value, const Json& json, LoadContext& context) {
        read(*static_cast<V*>(value), json, context);
    };
    info.writeValue = [write](const void* value) { return write ? write(*static_cast<const V*>(value)) : Json(); };
}

}  // namespace engine

#include "engine/serialize/FieldCodec.h"
