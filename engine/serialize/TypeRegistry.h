#pragma once
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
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

// Everything fields of one C++ value type share: one table per value type, made from its codec. A field
// points at its type's table instead of carrying code of its own, which keeps the hundreds of
// registered fields down to a few bytes of data each.
struct FieldType {
    std::string (*name)();  // "float", "list of GameModeData", "reference to Door"...
    void (*read)(void* value, const Json& json, LoadContext& context);
    Json (*write)(const void* value);
    // The numbers a range applies to: a number itself, or each coordinate of a vector. Null for the rest.
    size_t (*numbers)(const void* value, double* out);
};

// Where a numeric field's plainly sensible values lie; anything outside is a load error. Unbounded by default.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
    bool maxExclusive = false;

    bool bounded() const {
        return min > -std::numeric_limits<double>::infinity() || max < std::numeric_limits<double>::infinity();
    }
    bool Contains(double value) const {
        return (minExclusive ? value > min : value >= min) && (maxExclusive ? value < max : value <= max);
    }
    std::string Describe() const;  // "greater than 0 and less than 180"
};

// One field of a registered type.
struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    FieldRange range;
    // `target` is the Component* of a component type, or the record itself for a record type. A data
    // member is found by `locate`, one small function per (type, member type) that reads the member
    // pointer kept in `access`; a property instead goes through the getter and setter kept there.
    void* (*locate)(void* target, const FieldInfo& field) = nullptr;
    void (*readProperty)(const FieldInfo& field, void* target, const Json& value, LoadContext& context) = nullptr;
    Json (*writeProperty)(const FieldInfo& field, const void* target) = nullptr;
    unsigned char access[32] = {};

    // Reads `value` into the field of `target`, then checks its range; problems go to the context.
    void Read(void* target, const Json& value, LoadContext& context) const;
    Json Write(const void* target) const;
    // True when `value` (of the field's type) lies in the range; otherwise reports it and returns false.
    bool CheckRange(const void* value, LoadContext& context) const;
    std::string typeName() const { return type->name(); }
};

enum class TypeKind { Component, Record, Value, Enum };

// Everything the registry knows about one type name.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Record;
    std::vector<FieldInfo> fields;           // own fields, in registration order (base fields come first)
    std::optional<std::type_index> base;     // components: a registered base class whose fields we inherit
    std::unique_ptr<Component> (*create)() = nullptr;  // components; null for ones scenes cannot add
    // Records: the fields of a freshly constructed one. Components get theirs from `create`.
    Json (*recordDefaults)(const TypeInfo& self) = nullptr;
    // A rule over several fields ("a fixed-width rectangle has no negative width"), run once all of an
    // instance's fields are read; `check` calls the registered function kept in `checkFunction`.
    void (*check)(void (*checkFunction)(), const void* target, LoadContext& context) = nullptr;
    void (*checkFunction)() = nullptr;
    // Values with their own codec (registered with TypeRegistry::Value).
    std::function<void(void* value, const Json& json, LoadContext& context)> readValue;
    std::function<Json(const void* value)> writeValue;
    // Enums: names and values, in declaration order.
    std::vector<std::pair<std::string, long long>> enumValues;

    // The fields of a freshly constructed instance, as scene data writes them.
    Json Defaults() const;
};

// The FieldType of a value type M.
template <class M>
struct FieldTypeOf {
    static void Read(void* value, const Json& json, LoadContext& context) {
        FieldCodec<M>::Read(*static_cast<M*>(value), json, context);
    }
    static Json Write(const void* value) { return FieldCodec<M>::Write(*static_cast<const M*>(value)); }
    static constexpr bool kNumeric = std::is_arithmetic_v<M> && !std::is_same_v<M, bool>;
    // Ranges apply to numbers and to each coordinate of Vector2, Vector3 and Vector4.
    static constexpr bool kRanged = kNumeric || std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3> ||
                                    std::is_same_v<M, Vector4>;
    static size_t Numbers(const void* value, double* out) {
        const M& v = *static_cast<const M*>(value);
        if constexpr (kNumeric) {
            out[0] = static_cast<double>(v);
            return 1;
        } else if constexpr (std::is_same_v<M, Vector2>) {
            out[0] = v.x, out[1] = v.y;
            return 2;
        } else if constexpr (std::is_same_v<M, Vector3>) {
            out[0] = v.x, out[1] = v.y, out[2] = v.z;
            return 3;
        } else {
            static_assert(std::is_same_v<M, Vector4>);
            out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.w;
            return 4;
        }
    }
    using NumbersFunction = size_t (*)(const void*, double*);
    static constexpr NumbersFunction NumbersOrNull() {
        if constexpr (kRanged)
            return &Numbers;
        else
            return nullptr;
    }
    static inline const FieldType table{&FieldCodec<M>::Name, &Read, &Write, NumbersOrNull()};
};

// Every type that scene data can name: components with their fields, plain records (nested in fields and
// lists), enums by name and custom value types. The same table serves loading, validation and debugging.
//
// Registration lives in one function per module, one line per field, with the defaults being whatever
// the constructor leaves, and the plainly sensible range of a number after it:
//
//     void RegisterPhysicsTypes() {
//         TypeRegistry::Component<BoxCollider>("BoxCollider")
//             .Field("isTrigger", &BoxCollider::isTrigger)
//             .Field("center", &BoxCollider::center)
//             .Field("size", &BoxCollider::size).Above(0);
//         TypeRegistry::Enum<ForceMode>("ForceMode", {{"Force", ForceMode::Force}, {"Impulse", ForceMode::Impulse}});
//         TypeRegistry::Record<GameModeData>("GameModeData").Field("mode", &GameModeData::mode)
//             .Field("rules", &GameModeData::rules);
//     }
//
// Ranges: .Min(x) and .Max(x) include x, .Above(x) and .Below(x) exclude it; on a vector they bound each
// coordinate. A rule over several fields is a check function: .Check(&CheckCamera), with
// `void CheckCamera(const Camera&, LoadContext&)` reporting through the context.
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
    // Reads every key of `object` into `target` ("unknown field" for a key the type lacks), skipping
    // `ignore`, then runs the type's checks when the fields read cleanly.
    static void ReadFields(const TypeInfo& type, void* target, const Json& object, LoadContext& context,
                           std::initializer_list<std::string_view> ignore = {});
    // The rules over several fields of the type and its bases (see Builder::Check).
    static void Check(const TypeInfo& type, const void* target, LoadContext& context);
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
    // Appends a field of the given value type, keeping `size` bytes of `access` (its member pointer, or a
    // property's getter and setter); the builder fills in how to reach it.
    static FieldInfo* AddField(TypeInfo& info, const char* name, const FieldType& type, const void* access,
                               size_t size);
};

template <class T, bool IsComponent>
class TypeRegistry::Builder {
public:
    explicit Builder(TypeInfo& info) : info_(&info) {}

    // The field just registered, of value type M: its range may follow.
    template <class M>
    class Ranged;

    // A public data member: .Field("openAngle", &Door::openAngle). Members of a base class work too.
    template <class M, class C>
    Ranged<M> Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
        static_assert(sizeof member <= sizeof(FieldInfo::access));
        AddField(*info_, name, FieldTypeOf<M>::table, &member, sizeof member)->locate = &Locate<M, C>;
        return Ranged<M>(*info_);
    }

    // A value set through a setter: .Property("text", &Text::text, &Text::SetText). References cannot be
    // properties (they are bound after the setter would have run).
    template <class Getter, class Setter>
    Ranged<std::decay_t<std::invoke_result_t<Getter, const T&>>> Property(const char* name, Getter getter,
                                                                            Setter setter) {
        using V = std::decay_t<std::invoke_result_t<Getter, const T&>>;
        using Access = PropertyAccess<Getter, Setter>;
        static_assert(std::is_trivially_copyable_v<Access> && std::is_default_constructible_v<Access>,
                      "a property's getter and setter are member pointers or plain functions");
        const Access accessors{getter, setter};
        static_assert(sizeof accessors <= sizeof(FieldInfo::access));
        FieldInfo* field = AddField(*info_, name, FieldTypeOf<V>::table, &accessors, sizeof accessors);
        field->readProperty = &ReadProperty<V, Getter, Setter>;
        field->writeProperty = &WriteProperty<V, Getter, Setter>;
        return Ranged<V>(*info_);
    }

    // Inherit the fields of a registered base component (registered before or after this one).
    template <class B>
    Builder& Base() {
        static_assert(IsComponent && std::is_base_of_v<B, T>, "Base is for component classes");
        info_->base = std::type_index(typeid(B));
        return *this;
    }

    // The type's rule over several of its fields (one per type; a base's runs too), run once an
    // instance's fields are read without error. It reports through context.Error, inside a FieldScope
    // naming the field at fault.
    Builder& Check(void (*check)(const T& value, LoadContext& context)) {
        info_->checkFunction = reinterpret_cast<void (*)()>(check);
        info_->check = &RunCheck;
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
    template <class M, class C>
    static void* Locate(void* target, const FieldInfo& field) {
        M C::*member = nullptr;
        std::memcpy(&member, field.access, sizeof member);
        return &(Self(target)->*member);
    }
    template <class Getter, class Setter>
    struct PropertyAccess {
        Getter getter;
        Setter setter;
    };
    template <class Getter, class Setter>
    static PropertyAccess<Getter, Setter> Accessors(const FieldInfo& field) {
        PropertyAccess<Getter, Setter> accessors;
        std::memcpy(&accessors, field.access, sizeof accessors);
        return accessors;
    }
    template <class V, class Getter, class Setter>
    static void ReadProperty(const FieldInfo& field, void* target, const Json& value, LoadContext& context) {
        const auto [getter, setter] = Accessors<Getter, Setter>(field);
        T* self = Self(target);
        V temporary = std::invoke(getter, *self);
        const size_t before = context.errors().size();
        const size_t references = context.pendingReferences();
        FieldCodec<V>::Read(temporary, value, context);
        if (context.pendingReferences() != references)
            context.Error("a property cannot hold references");
        else if (context.errors().size() == before && field.CheckRange(&temporary, context))
            std::invoke(setter, *self, std::move(temporary));
    }
    template <class V, class Getter, class Setter>
    static Json WriteProperty(const FieldInfo& field, const void* target) {
        return FieldCodec<V>::Write(std::invoke(Accessors<Getter, Setter>(field).getter, *Self(target)));
    }
    static void RunCheck(void (*checkFunction)(), const void* target, LoadContext& context) {
        reinterpret_cast<void (*)(const T&, LoadContext&)>(checkFunction)(*Self(target), context);
    }

protected:
    TypeInfo* info_;
};

template <class T, bool IsComponent>
template <class M>
class TypeRegistry::Builder<T, IsComponent>::Ranged : public Builder {
public:
    explicit Ranged(TypeInfo& info) : Builder(info) {}

    Ranged& Min(double value) { return Bound(value, false, true); }    // value >= x
    Ranged& Above(double value) { return Bound(value, true, true); }   // value > x
    Ranged& Max(double value) { return Bound(value, false, false); }   // value <= x
    Ranged& Below(double value) { return Bound(value, true, false); }  // value < x

private:
    Ranged& Bound(double value, bool exclusive, bool lower) {
        static_assert(FieldTypeOf<M>::kRanged, "ranges apply to numbers and to Vector2, Vector3, Vector4");
        FieldRange& range = this->info_->fields.back().range;
        (lower ? range.min : range.max) = value;
        (lower ? range.minExclusive : range.maxExclusive) = exclusive;
        return *this;
    }
};

template <class T>
TypeRegistry::Builder<T, true> TypeRegistry::Component(std::string name) {
    static_assert(std::is_base_of_v<engine::Component, T>, "components derive from engine::Component");
    TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Component);
    if constexpr (std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<engine::Component>(std::make_unique<T>()); };
    return Builder<T, true>(info);
}

template <class T>
TypeRegistry::Builder<T, false> TypeRegistry::Record(std::string name) {
    static_assert(std::is_default_constructible_v<T>, "records are default constructible");
    TypeInfo& info = Add(std::move(name), typeid(T), TypeKind::Record);
    info.recordDefaults = [](const TypeInfo& self) {
        T fresh;
        return WriteFields(self, &fresh);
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
