/*
 * Keeps one shared table of type descriptions and uses it to turn scene JSON into object fields
 * and back. Registration fills a description through Add and AddField; reading then walks the JSON
 * keys, finds a field by name and lets that field's codec write into the object. Nested records
 * re-enter the same path through ReadRegistered, and WriteFields goes the other way. Problems are
 * added to the LoadContext, and comparing its error count before and after a step tells whether
 * the step succeeded. A type has to be registered before data that uses it is read.
 */
#include "engine/serialize/TypeRegistry.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// `types` owns the entries and both maps borrow them. Because entries sit behind unique_ptr, their
// addresses survive growth of the vector. std::less<> lets byName be searched with a string_view
// without building a string.
struct Table {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};
// Built on the first call, so registration works however early it runs.
Table& Types() {
    static Table table;
    return table;
}

// Clears the map entries by comparing pointers before the entry itself is freed, so no lookup can
// return a dead TypeInfo. `info` dangles once this returns.
void Forget(TypeInfo* info) {
    Table& table = Types();
    for (auto it = table.byName.begin(); it != table.byName.end();)
        it = it->second == info ? table.byName.erase(it) : std::next(it);
    for (auto it = table.byType.begin(); it != table.byType.end();)
        it = it->second == info ? table.byType.erase(it) : std::next(it);
    table.types.erase(std::remove_if(table.types.begin(), table.types.end(),
                                     [&](const auto& owned) { return owned.get() == info; }),
                      table.types.end());
}

// Joins at most `limit` names: 14 names with the default limit give the first 12 followed by ",
// ...".
std::string ListNames(const std::vector<std::string>& names, size_t limit = 12) {
    std::string text;
    for (size_t i = 0; i < names.size() && i < limit; ++i) text += (i ? ", " : "") + names[i];
    if (names.size() > limit) text += ", ...";
    return text;
}
}  // namespace

// An infinite side is left out: only a maximum of 1 gives "at most 1", and no bounds at all give
// an empty string.
std::string FieldRange::Describe() const {
    std::string text;
    if (min > -std::numeric_limits<double>::infinity())
        text = (minExclusive ? "greater than " : "at least ") + FormatNumber(min);
    if (max < std::numeric_limits<double>::infinity())
        text += (text.empty() ? "" : " and ") + std::string(maxExclusive ? "less than " : "at most ") +
                FormatNumber(max);
    return text;
}

// A property does its own range check before calling its setter. A data member is written in place
// first, so a value outside the range is reported but stays in the member.
void FieldInfo::Read(void* target, const Json& value, LoadContext& context) const {
    if (readProperty) return readProperty(*this, target, value, context);
    void* member = locate(target, *this);
    const size_t before = context.errors().size();
    type->read(member, value, context);
    // Skipped when the codec reported an error, since the member may then hold its old value and a
    // second message would mislead.
    if (range.bounded() && context.errors().size() == before) CheckRange(member, context);
}

// The cast only lets reading and writing share `locate`; the codec receives the address as const
// again.
Json FieldInfo::Write(const void* target) const {
    if (writeProperty) return writeProperty(*this, target);
    return type->write(locate(const_cast<void*>(target), *this));
}

bool FieldInfo::CheckRange(const void* value, LoadContext& context) const {
    if (!range.bounded() || !type->numbers) return true;
    // Four is enough for the largest ranged type, Vector4.
    double numbers[4];
    const size_t count = type->numbers(value, numbers);
    bool inside = true;
    // NaN fails here even with one bound set, because its comparison with either limit is false.
    for (size_t i = 0; i < count; ++i) inside = inside && range.Contains(numbers[i]);
    if (inside) return true;
    // A single number is printed bare. For a Vector2 of (1, -2) that must be above 0, the loop
    // builds "[1, -2]" after "each coordinate must be greater than 0, got ".
    std::string got = count == 1 ? FormatNumber(numbers[0]) : "[";
    for (size_t i = 0; count > 1 && i < count; ++i)
        got += FormatNumber(numbers[i]) + (i + 1 < count ? ", " : "]");
    context.Error(std::string(count == 1 ? "must be " : "each coordinate must be ") + range.Describe() +
                  ", got " + got);
    return false;
}

// Keeps names and C++ types one to one: an entry is reached by exactly one name and one type.
TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, TypeKind kind) {
    Table& table = Types();
    auto named = table.byName.find(name);
    if (named != table.byName.end() && named->second->type == type) {
        // Registered again: start over in place, so pointers held elsewhere stay valid.
        TypeInfo& info = *named->second;
        // Drops the old fields, base, checks and enum values, so running a registration function
        // twice doesn't duplicate them. Both maps already point here, but FieldInfo pointers taken
        // earlier become invalid.
        info = TypeInfo{};
        info.name = std::move(name);
        info.type = type;
        info.kind = kind;
        return info;
    }
    if (named != table.byName.end()) {
        Log::Warning("Type name '" + name + "' registered again for another C++ type; the new one wins");
        Forget(named->second);
    }
    // The type was known under a different name: registering Door as "Door" and then as "Gate"
    // leaves only "Gate".
    if (auto typed = table.byType.find(type); typed != table.byType.end()) Forget(typed->second);

    auto info = std::make_unique<TypeInfo>();
    // Copied, not moved, because `name` is still needed as the map key below.
    info->name = name;
    info->type = type;
    info->kind = kind;
    TypeInfo* raw = info.get();
    table.types.push_back(std::move(info));
    table.byName[std::move(name)] = raw;
    table.byType[type] = raw;
    return *raw;
}

Json TypeInfo::Defaults() const {
    if (recordDefaults) return recordDefaults(*this);
    if (!create) return Json::object();
    const std::unique_ptr<Component> fresh = create();
    // Passes a Component pointer, as the builder's accessors cast the void pointer back to
    // Component before going down to the concrete class.
    return TypeRegistry::WriteFields(*this, fresh.get());
}

// The returned pointer holds only until the next field is added, which may move the vector's
// elements. The builder's static_asserts ensure that `size` fits in `access`.
FieldInfo* TypeRegistry::AddField(TypeInfo& info, const char* name, const FieldType& type, const void* access,
                                  size_t size) {
    FieldInfo& field = info.fields.emplace_back();
    field.name = name;
    field.type = &type;
    std::memcpy(field.access, access, size);
    return &field;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().byName.find(name);
    return it == Types().byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto it = Types().byType.find(type);
    return it == Types().byType.end() ? nullptr : it->second;
}

// Matches the exact class only: an unregistered subclass yields nullptr even if its base is
// registered.
const TypeInfo* TypeRegistry::FindComponentType(const engine::Component& component) {
    return Find(std::type_index(typeid(component)));
}

std::string TypeRegistry::NameOf(std::type_index type, const char* fallback) {
    const TypeInfo* info = Find(type);
    return info ? info->name : std::string(fallback);
}

std::vector<const FieldInfo*> TypeRegistry::Fields(const TypeInfo& type) {
    std::vector<const TypeInfo*> chain;
    // Bases are looked up now, not at registration, so they may be registered later. An
    // unregistered base ends the chain, and the cap of 16 stops one that never ends.
    for (const TypeInfo* t = &type; t && chain.size() < 16; t = t->base ? Find(*t->base) : nullptr) chain.push_back(t);
    std::vector<const FieldInfo*> fields;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& field : (*it)->fields) fields.push_back(&field);
    return fields;
}

const FieldInfo* TypeRegistry::FindField(const TypeInfo& type, std::string_view name) {
    // Search from the most derived type, so a subclass may re-register a field of its base.
    for (const TypeInfo* t = &type; t; t = t->base ? Find(*t->base) : nullptr)
        for (const FieldInfo& field : t->fields)
            if (field.name == name) return &field;
    return nullptr;
}

// Keys absent from `object` leave the target's current values alone, which is how constructor
// defaults survive.
void TypeRegistry::ReadFields(const TypeInfo& type, void* target, const Json& object, LoadContext& context,
                              std::initializer_list<std::string_view> ignore) {
    if (!object.is_object()) return ReportExpected(context, "an object of " + type.name + " fields", object);
    const size_t before = context.errors().size();
    // The JSON library keeps object keys sorted by default, so property setters run in
    // alphabetical order, not in the order written in the scene.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        // Keys starting with an underscore are passed over without an error, like those in
        // `ignore`.
        if (key.starts_with('_') || std::find(ignore.begin(), ignore.end(), key) != ignore.end()) continue;
        FieldScope scope(context, key);
        const FieldInfo* field = FindField(type, key);
        if (!field) {
            // Carries on after an unknown key, so one load reports every bad field of the object.
            context.Error(UnknownFieldMessage(type));
            continue;
        }
        field->Read(target, it.value(), context);
    }
    // A rule over several fields could blame the wrong one if some had failed to read.
    if (context.errors().size() == before) Check(type, target, context);
}

// Runs the type's own rule first, then those of its bases; each reports independently of the
// others.
void TypeRegistry::Check(const TypeInfo& type, const void* target, LoadContext& context) {
    int depth = 0;
    for (const TypeInfo* t = &type; t && depth < 16; t = t->base ? Find(*t->base) : nullptr, ++depth)
        if (t->check) t->check(t->checkFunction, target, context);
}

std::string TypeRegistry::UnknownFieldMessage(const TypeInfo& type) {
    std::vector<std::string> names;
    for (const FieldInfo* known : Fields(type)) names.push_back(known->name);
    return names.empty() ? "unknown field: " + type.name + " has no fields"
                         : "unknown field of " + type.name + " (it has " + ListNames(names) + ")";
}

Json TypeRegistry::WriteFields(const TypeInfo& type, const void* target) {
    Json object = Json::object();
    // Base fields come first, so when a subclass registers a field of the same name again, its
    // value overwrites the base's.
    for (const FieldInfo* field : Fields(type)) object[field->name] = field->Write(target);
    return object;
}

// Also returns nullptr for a component without a default constructor, since registration leaves
// its `create` null.
std::unique_ptr<engine::Component> TypeRegistry::Create(std::string_view name) {
    const TypeInfo* info = Find(name);
    if (!info || info->kind != TypeKind::Component || !info->create) return nullptr;
    return info->create();
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, info] : Types().byName) all.push_back(info);
    return all;
}

void TypeRegistry::Remove(std::string_view name) {
    if (auto it = Types().byName.find(name); it != Types().byName.end()) Forget(it->second);
}

// `out` is changed only on success, so a bad value keeps what the caller put there.
void TypeRegistry::ReadEnum(std::type_index type, long long& out, const Json& json, LoadContext& context) {
    const TypeInfo* info = Find(type);
    if (!info || info->kind != TypeKind::Enum) {
        // Without a registered list there is nothing to compare with, so any integer is accepted.
        if (json.is_number_integer()) {
            out = json.get<long long>();
            return;
        }
        return context.Error("this enum has no registered names; write its integer value");
    }
    std::vector<std::string> names;
    for (const auto& [name, value] : info->enumValues) names.push_back(name);
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        for (const auto& [name, value] : info->enumValues) {
            if (name == text) {
                out = value;
                return;
            }
        }
        return context.Error("unknown " + info->name + " value \"" + text + "\" (one of " + ListNames(names, 40) + ")");
    }
    if (json.is_number_integer()) {
        const long long number = json.get<long long>();
        // An integer must match a registered value: with 0 and 1 registered, 1 is accepted and 7
        // is an error.
        for (const auto& [name, value] : info->enumValues) {
            if (value == number) {
                out = value;
                return;
            }
        }
        return context.Error("no " + info->name + " has the value " + std::to_string(number));
    }
    ReportExpected(context, "a " + info->name + " name (one of " + ListNames(names) + ")", json);
}

// If two names share a value, the first registered is written. A value without a name is written
// as a plain number.
Json TypeRegistry::WriteEnum(std::type_index type, long long value) {
    if (const TypeInfo* info = Find(type))
        for (const auto& [name, v] : info->enumValues)
            if (v == value) return name;
    return value;
}

void TypeRegistry::ReadRegistered(std::type_index type, void* value, const Json& json, LoadContext& context) {
    const TypeInfo* info = Find(type);
    if (!info) return context.Error(std::string("this field's type is not registered (C++ ") + type.name() + ")");
    switch (info->kind) {
        // Reads the nested object with the same field rules and checks, adding its errors to the
        // same context.
        case TypeKind::Record: return ReadFields(*info, value, json, context);
        case TypeKind::Value: return info->readValue(value, json, context);
        case TypeKind::Enum:
        case TypeKind::Component: break;
    }
    context.Error("type " + info->name + " cannot be read as a field value");
}

Json TypeRegistry::WriteRegistered(std::type_index type, const void* value) {
    const TypeInfo* info = Find(type);
    // Becomes a JSON null, so one unregistered field doesn't stop the rest of the object from
    // being written.
    if (!info) return nullptr;
    if (info->kind == TypeKind::Record) return WriteFields(*info, value);
    if (info->kind == TypeKind::Value && info->writeValue) return info->writeValue(value);
    return nullptr;
}

}  // namespace engine
