/*
 * Walks a parsed scene or prefab document and calls a visitor for each non-empty text value that
 * names a translation term or an item template. Walk goes through the objects and their overrides,
 * WalkComponents finds the registered type of each component, and WalkFields and WalkValue call
 * each other to descend through records and lists. The same LoadContext is passed all the way down
 * and carries the current file, object and field path, so it must be up to date before the visitor
 * runs. Entries of an unexpected shape are passed over without a report.
 */
#include "tools/validate/ContentReferences.h"

#include "engine/serialize/LoadContext.h"
#include "engine/serialize/TypeRegistry.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The trailing space belongs to the prefix: cutting it from "list of text" leaves exactly "text",
// which WalkValue can take as a type name again.
constexpr std::string_view kListOf = "list of ";
constexpr int kMaxNesting = 16;  // records inside records; content never nests this deep

void WalkFields(const Json& object, const TypeInfo& type, LoadContext& context, const ContentReferences::Visitor& visit,
                int depth);

// One value of a field whose registered type is `typeName` ("text", "list of PuzleItemData", "GamePuzle"...).
void WalkValue(const Json& value, std::string_view field, std::string_view typeName, LoadContext& context,
               const ContentReferences::Visitor& visit, int depth) {
    // A list element and a record each add one level, so a record in a list puts its fields at
    // depth 2. Values at depth 16 are still read; deeper ones are dropped, which also bounds a
    // record type that contains itself.
    if (depth > kMaxNesting) return;
    if (typeName == "text") {
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) return;
        if (ContentReferences::IsTermField(field))
            visit(ContentReferences::Kind::Term, value.get<std::string>(), context);
        else if (field == "puzleItemTemplate")
            visit(ContentReferences::Kind::ItemTemplate, value.get<std::string>(), context);
    } else if (typeName.starts_with(kListOf)) {
        if (!value.is_array()) return;
        const std::string_view element = typeName.substr(kListOf.size());
        for (size_t i = 0; i < value.size(); ++i) {
            FieldScope scope(context, "[" + std::to_string(i) + "]");
            // Elements keep the field name of their list, so the texts of a list are judged by the
            // list's name and not by their index.
            WalkValue(value[i], field, element, context, visit, depth + 1);
        }
    } else if (const TypeInfo* record = TypeRegistry::Find(typeName);
               record && record->kind == TypeKind::Record && value.is_object()) {
        WalkFields(value, *record, context, visit, depth + 1);
    }
}

void WalkFields(const Json& object, const TypeInfo& type, LoadContext& context, const ContentReferences::Visitor& visit,
                int depth) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const FieldInfo* field = TypeRegistry::FindField(type, it.key());
        if (!field || !field->type) continue;  // the loader reports unknown fields
        FieldScope scope(context, it.key());
        WalkValue(it.value(), it.key(), field->typeName(), context, visit, depth);
    }
}

void WalkComponents(const Json& object, LoadContext& context, const ContentReferences::Visitor& visit) {
    const auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return;
    for (const Json& component : *components) {
        // A component that is not an object yields its own end(), so the next test rejects it
        // without calling find on a string or number.
        const auto type = component.is_object() ? component.find("type") : component.end();
        if (type == component.end() || !type->is_string()) continue;
        const TypeInfo* info = TypeRegistry::Find(type->get<std::string>());
        if (!info || info->kind != TypeKind::Component) continue;
        FieldScope scope(context, info->name);
        WalkFields(component, *info, context, visit, 0);
    }
}

}  // namespace

// The match is case-sensitive and looks at the end of the name: "nameKey" passes, "keyName"
// doesn't. "term" must be the whole name.
bool ContentReferences::IsTermField(std::string_view field) { return field == "term" || field.ends_with("Key"); }

void ContentReferences::Walk(const Json& document, const std::string& file, LoadContext& context,
                             const Visitor& visit) {
    context.SetFile(file);
    const auto objects = document.is_object() ? document.find("objects") : document.end();
    if (objects == document.end() || !objects->is_array()) return;
    for (const Json& object : *objects) {
        if (!object.is_object()) continue;
        const auto id = object.find("id");
        const std::string objectId = id != object.end() && id->is_string() ? id->get<std::string>() : "";
        context.SetObject(objectId);
        WalkComponents(object, context, visit);
        // A prefab instance changes the fields of the prefab's other objects through "overrides".
        const auto overrides = object.find("overrides");
        if (overrides == object.end() || !overrides->is_object()) continue;
        for (auto it = overrides->begin(); it != overrides->end(); ++it) {
            if (!it.value().is_object()) continue;
            // An override is reported under both ids: key "hinge" in the overrides of object
            // "door" becomes "door.hinge".
            context.SetObject(objectId + "." + it.key());
            WalkComponents(it.value(), context, visit);
        }
    }
    // Clears the object so that later errors in this context aren't put down to the last one
    // walked.
    context.SetObject({});
}

}  // namespace engine
