#pragma once
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/serialize/TypeRegistry.h"

namespace engine {

// "a number", "the text \"abc\"", "a list of 2"... for "expected X, got Y" messages.
std::string DescribeJson(const Json& json);
// A number as messages show it: "0.5", "1920", "1e+06".
std::string FormatNumber(double value);
// Reports "expected <what>, got <json>" at the current location.
void ReportExpected(LoadContext& context, std::string_view what, const Json& json);
// Reads a number into out (reporting otherwise); true when it was one.
bool ReadNumber(double& out, const Json& json, LoadContext& context);
// Reads exactly `count` numbers from a list into out.
bool ReadNumbers(float* out, size_t count, const Json& json, LoadContext& context, std::string_view what);

// Built-in codecs; their bodies are in FieldCodec.cpp.
#define MORLATCH_DECLARE_CODEC(Type)                                         \
    template <>                                                              \
    struct FieldCodec<Type> {                                                \
        static std::string Name();                                           \
        static void Read(Type& out, const Json& json, LoadContext& context); \
        static Json Write(const Type& value);                                \
    };
MORLATCH_DECLARE_CODEC(bool)
MORLATCH_DECLARE_CODEC(float)
MORLATCH_DECLARE_CODEC(double)
MORLATCH_DECLARE_CODEC(std::string)
MORLATCH_DECLARE_CODEC(Vector2)
MORLATCH_DECLARE_CODEC(Vector3)
MORLATCH_DECLARE_CODEC(Vector4)
MORLATCH_DECLARE_CODEC(Quaternion)      // [x, y, z] Euler degrees, or [x, y, z, w]
MORLATCH_DECLARE_CODEC(Color)           // [r, g, b], [r, g, b, a] or "#RRGGBB[AA]"
MORLATCH_DECLARE_CODEC(Rect)            // [x, y, width, height]
MORLATCH_DECLARE_CODEC(AnimationCurve)  // [[time, value(, inTangent, outTangent)], ...] or {"keys": [...]}
#undef MORLATCH_DECLARE_CODEC

// Integers of any width; a float with an integral value is accepted ("2.0").
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static std::string Name() { return "integer"; }
    static void Read(V& out, const Json& json, LoadContext& context) {
        double number = 0;
        if (!json.is_number()) return ReportExpected(context, "an integer", json);
        if (json.is_number_integer()) {
            // Exact for every width: no detour through double.
            if (json.is_number_unsigned()) {
                const auto value = json.get<unsigned long long>();
                if (value > static_cast<unsigned long long>(std::numeric_limits<V>::max()))
                    return context.Error("integer out of range");
                out = static_cast<V>(value);
            } else {
                const auto value = json.get<long long>();
                if (value < static_cast<long long>(std::numeric_limits<V>::lowest()) ||
                    (value > 0 && static_cast<unsigned long long>(value) >
                                      static_cast<unsigned long long>(std::numeric_limits<V>::max())))
                    return context.Error("integer out of range");
                out = static_cast<V>(value);
            }
            return;
        }
        if (!ReadNumber(number, json, context)) return;
        // Range first: converting a double outside the integer's range is undefined.
        if (!(number >= static_cast<double>(std::numeric_limits<V>::lowest()) &&
              number <= static_cast<double>(std::numeric_limits<V>::max())))
            return context.Error("integer out of range");
        if (number != std::trunc(number)) return ReportExpected(context, "an integer", json);
        out = static_cast<V>(number);
    }
    static Json Write(const V& value) { return value; }
};

// Enums by their registered names; the integer value is accepted too.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string Name() { return TypeRegistry::NameOf(typeid(E), "enum"); }
    static void Read(E& out, const Json& json, LoadContext& context) {
        long long value = static_cast<long long>(out);
        TypeRegistry::ReadEnum(typeid(E), value, json, context);
        out = static_cast<E>(value);
    }
    static Json Write(const E& value) {
        return TypeRegistry::WriteEnum(typeid(E), static_cast<long long>(value));
    }
};

// Lists: a JSON array, each element read in place (references inside keep their address).
template <class V>
struct FieldCodec<std::vector<V>> {
    static std::string Name() { return "list of " + FieldCodec<V>::Name(); }
    static void Read(std::vector<V>& out, const Json& json, LoadContext& context) {
        if (!json.is_array()) return ReportExpected(context, "a list", json);
        out.clear();
        out.resize(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            FieldScope scope(context, "[" + std::to_string(i) + "]");
            if constexpr (std::is_same_v<V, bool>) {
                bool element = false;
                FieldCodec<bool>::Read(element, json[i], context);
                out[i] = element;
            } else {
                FieldCodec<V>::Read(out[i], json[i], context);
            }
        }
    }
    static Json Write(const std::vector<V>& values) {
        Json list = Json::array();
        for (const auto& value : values) list.push_back(FieldCodec<V>::Write(value));
        return list;
    }
};

// References: "@id" names an object, "@id/Type" a component of it; for a reference to a component type
// "@id" means the first component of that type on the object. null leaves the reference empty.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string Name() { return "reference to " + TargetName(); }
    static void Read(Ref<T>& out, const Json& json, LoadContext& context) {
        out.reset();
        if (json.is_null()) return;
        if (!json.is_string()) return ReportExpected(context, "a reference \"@id\" or \"@id/Type\"", json);
        Ref<T>* slot = &out;
        context.Defer(json.template get_ref<const std::string&>(),
                      [slot](GameObject& object, Component* named, LoadContext& binding) {
                          return Bind(*slot, object, named, binding);
                      });
    }
    static Json Write(const Ref<T>& value) {
        if (!value) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            return "@" + value->gameObject().name() + "/" +
                   TypeRegistry::NameOf(typeid(*value.get()), "Component");
        else
            return "@" + value->name();
    }

private:
    static std::string TargetName() {
        if constexpr (std::is_same_v<T, GameObject>)
            return "GameObject";
        else if constexpr (std::is_same_v<T, Transform>)
            return "Transform";
        else if constexpr (std::is_same_v<T, Object>)
            return "object or component";
        else if constexpr (std::is_same_v<T, Component>)
            return "Component";
        else
            return TypeRegistry::NameOf(typeid(T), "component");
    }
    static bool Bind(Ref<T>& slot, GameObject& object, Component* named, LoadContext& context) {
        if constexpr (std::is_same_v<T, GameObject>) {
            if (named) {
                context.Error("expects an object reference \"@id\", not a component");
                return false;
            }
            slot = Ref<T>(&object);
            return true;
        } else if constexpr (std::is_same_v<T, Object>) {
            slot = named ? Ref<T>(static_cast<Object*>(named)) : Ref<T>(static_cast<Object*>(&object));
            return true;
        } else {
            T* typed = named ? dynamic_cast<T*>(named) : object.GetComponent<T>();
            if (!typed) {
                context.Error(named ? "the component named is not a " + TargetName()
                                    : "object '" + object.name() + "' has no " + TargetName());
                return false;
            }
            slot = Ref<T>(typed);
            return true;
        }
    }
};

// Anything else: a registered record or value type, looked up when read.
template <class V, class Enable>
struct FieldCodec {
    static_assert(std::is_class_v<V> && std::is_default_constructible_v<V>,
                  "scene fields are bool, numbers, strings, enums, math types, lists, references or records");
    static std::string Name() { return TypeRegistry::NameOf(typeid(V), "unregistered record"); }
    static void Read(V& out, const Json& json, LoadContext& context) {
        TypeRegistry::ReadRegistered(typeid(V), &out, json, context);
    }
    static Json Write(const V& value) { return TypeRegistry::WriteRegistered(typeid(V), &value); }
};

}  // namespace engine
