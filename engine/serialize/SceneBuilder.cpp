/*
 * Turns a scene or prefab document into live objects in two phases. Expansion flattens objects,
 * prefab instances and overrides into specs_, with ids_ mapping each claimed id to an index there;
 * values stay as pointers into the JSON, paired with the origin that wrote them. Build then
 * creates one object per spec in the same order, so an index is good for both specs_ and objects_,
 * and fills them in before references are bound. Expansion has to run first, and its documents
 * must stay alive until Build is done. Errors gather in context_, and a single one means no
 * objects are returned.
 */
#include "engine/serialize/SceneBuilder.h"

#include <algorithm>

#include "engine/core/LayerMask.h"
#include "engine/core/World.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/FieldCodec.h"
#include "engine/serialize/PrefabLibrary.h"
#include "engine/serialize/SceneSectionRegistry.h"
#include "engine/serialize/SceneSections.h"
#include "engine/serialize/TypeRegistry.h"

namespace engine {
namespace {
using Json = nlohmann::json;

constexpr size_t kMaxPrefabDepth = 16;
// ReadKeys only stores these; CreateObjects, ApplyKeys and ApplyActive act on them, so a key added
// here also needs code there.
constexpr const char* kObjectKeys[] = {"name", "active", "tag", "layer", "position", "euler", "scale"};

bool IsObjectKey(const std::string& key) {
    return std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys),
                        [&](const char* k) { return key == k; }) != std::end(kObjectKeys);
}

// Ids join with '.' across prefab instances and references use '@' and '/', so none of those.
bool IsValidId(const std::string& id) {
    if (id.empty()) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return c > ' ' && c != '.' && c != '/' && c != '@' && c != '"' && c != '\\' && c != 0x7f;
    });
}

// The fixed part repeats by hand what ReadKeys and ExpandObject accept and has to be kept in step
// with them; sections come from the registry.
std::string KnownKeysText() {
    std::string text =
        "id, name, parent, prefab, overrides, active, tag, layer, position, euler, scale, components";
    for (const std::string& section : SceneSectionRegistry::Names()) text += ", " + section;
    return text;
}

// A stack of A, B with A as the last name gives "A -> B -> A".
std::string Chain(const std::vector<std::string>& stack, const std::string& last) {
    std::string text;
    for (const std::string& name : stack) text += name + " -> ";
    return text + last;
}
}  // namespace

// SetObject clears the field stack, so call this before opening a FieldScope, not inside one.
void SceneBuilder::At(const Origin& origin) {
    context_.SetFile(origin.file);
    context_.SetObject(origin.objectId, origin.instance);
    context_.SetScope(origin.scope);
}

// On a duplicate the first owner keeps the id.
bool SceneBuilder::ClaimId(const std::string& id, size_t objectSpec) {
    if (!ids_.emplace(id, objectSpec).second) {
        context_.Error("duplicate id '" + id + "'");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- expansion

void SceneBuilder::ExpandScene(const Json& document, const std::string& file) {
    // The empty scope means ids in a scene are used as written, and the false switches off the
    // rule of a single root.
    ExpandObjects(document, Frame{file, "", "", false, "", ""});
}

void SceneBuilder::ExpandPrefab(const std::string& prefab) {
    context_.SetFile(ContentFolder::Display(PrefabLibrary::PathOf(prefab)));
    // Becomes -1 when expansion fails; an error has been reported by then, so Build stops before
    // using it.
    rootIndex_ = ExpandPrefabFile(prefab, "", "", nullptr);
}

// Returns the index of the prefab's root in specs_, or -1 after reporting why. An empty instanceId
// means the prefab is loaded on its own, not placed by another file.
int SceneBuilder::ExpandPrefabFile(const std::string& prefab, const std::string& instanceId,
                                   const std::string& rootName, const Origin* from) {
    // For an instance the problem is reported at the entry that names the prefab; without one, at
    // the file set by ExpandPrefab.
    auto report = [&](const std::string& message) {
        if (from) {
            At(*from);
            context_.ErrorAtKey("prefab", message);
        } else {
            context_.Error(message);
        }
    };
    // The stack holds only prefabs still being expanded, so two instances side by side are fine
    // and only a prefab that contains itself is caught.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), prefab) != prefabStack_.end()) {
        report("prefab cycle: " + Chain(prefabStack_, prefab));
        return -1;
    }
    if (prefabStack_.size() >= kMaxPrefabDepth) {
        report("prefabs nested more than " + std::to_string(kMaxPrefabDepth) + " deep");
        return -1;
    }
    std::string error;
    auto document = PrefabLibrary::Get(prefab, error);
    if (!document) {
        report(error);
        return -1;
    }
    // Specs point into this JSON, so the builder shares ownership and does not depend on the
    // library's cache keeping it.
    documents_.push_back(document);
    prefabStack_.push_back(prefab);
    // For the instance "door1" the scope is "door1.", while the root takes the plain id "door1".
    const Frame frame{ContentFolder::Display(PrefabLibrary::PathOf(prefab)),
                      instanceId.empty() ? "" : instanceId + ".",
                      instanceId,
                      true,
                      instanceId,
                      rootName};
    const int root = ExpandObjects(*document, frame);
    prefabStack_.pop_back();
    return root;
}

int SceneBuilder::ExpandObjects(const Json& document, const Frame& frame) {
    context_.SetFile(frame.file);
    context_.SetObject({}, frame.instance);
    if (!document.is_object()) {
        ReportExpected(context_, "a file {\"objects\": [...]}", document);
        return -1;
    }
    for (auto it = document.begin(); it != document.end(); ++it) {
        const std::string& key = it.key();
        // Keys that begin with an underscore are skipped without an error, here as in objects and
        // components.
        if (key == "objects" || key.starts_with('_')) continue;
        if (key == "name" && it->is_string()) continue;
        context_.ErrorAtKey(
            key, key == "name"
                     ? "expected a text"
                     : "unknown key at the top of the file (it has \"objects\" and an optional \"name\")");
    }
    const auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        context_.ErrorAtKey("objects", "expected a list of objects");
        return -1;
    }
    int rootIndex = -1;
    int roots = 0;
    for (size_t i = 0; i < objects->size(); ++i) {
        const Json& entry = (*objects)[i];
        // Counted from the raw entry, so a root rejected for some other reason is not also
        // reported as missing.
        if (entry.is_object() && !entry.contains("parent")) ++roots;
        ExpandObject(entry, i, frame, rootIndex);
    }
    if (frame.prefab && roots != 1) {
        // Nested instances moved the context to other files, so the location is set again.
        context_.SetFile(frame.file);
        context_.SetObject({}, frame.instance);
        context_.Error("a prefab has exactly one root object (one without \"parent\"); this one has " +
                       std::to_string(roots));
        return -1;
    }
    return rootIndex;
}

void SceneBuilder::ExpandObject(const Json& entry, size_t index, const Frame& frame, int& rootIndex) {
    context_.SetFile(frame.file);
    // Until the id is known the object goes by its position, "#1" for the first.
    context_.SetObject("#" + std::to_string(index + 1), frame.instance);
    if (!entry.is_object()) return ReportExpected(context_, "an object {\"id\": ...}", entry);
    const auto idValue = entry.find("id");
    if (idValue == entry.end() || !idValue->is_string() || !IsValidId(idValue->get<std::string>())) {
        context_.ErrorAtKey("id", "every object needs an \"id\" text without spaces, '.', '/' or '@'");
        return;
    }
    const std::string& id = idValue->get_ref<const std::string&>();
    const bool isRoot = frame.prefab && !entry.contains("parent");
    const std::string localId = frame.scope + id;
    // In the instance "door1", a prefab root written as "frame" has the full id "door1" and the
    // local id "door1.frame". Both get claimed, so the outer file can use the first and the
    // prefab's own objects can use the second.
    const std::string fullId = isRoot && !frame.rootId.empty() ? frame.rootId : localId;
    const std::string defaultName = isRoot && !frame.rootName.empty() ? frame.rootName : id;

    // Specs and stored values keep pointers to this entry, so origins_ must not relocate its
    // elements as it grows.
    const Origin& origin = origins_.emplace_back(Origin{frame.file, id, frame.instance, frame.scope});
    At(origin);
    // Checked before anything is expanded, so a duplicate adds no specs.
    if (ids_.count(fullId) || (fullId != localId && ids_.count(localId))) {
        context_.Error("duplicate id '" + id + "'");
        return;
    }

    std::string parent;
    if (const auto p = entry.find("parent"); p != entry.end()) {
        if (!p->is_string() || !IsValidId(p->get<std::string>())) {
            context_.ErrorAtKey("parent", "expected the id of another object of this file");
            return;
        }
        // Only the full id is noted here. ApplyParents looks it up once all objects exist, so a
        // child may be listed before its parent.
        parent = frame.scope + p->get<std::string>();
    }

    int objectSpec = -1;
    if (entry.contains("prefab")) {
        objectSpec = ExpandInstance(entry, fullId, defaultName, origin);
        if (objectSpec < 0) return;
        // The prefab's root claimed fullId during its own expansion; only the second name is left
        // to add.
        if (fullId != localId) ClaimId(localId, static_cast<size_t>(objectSpec));
    } else {
        ObjectSpec object;
        object.id = fullId;
        object.defaultName = defaultName;
        object.origin = &origin;
        ReadKeys(object, entry, origin, KeyMode::Plain);
        // The index is taken before the push and used from here on, because a reference into
        // specs_ could be invalidated when it grows.
        objectSpec = static_cast<int>(specs_.size());
        specs_.push_back(std::move(object));
        ClaimId(fullId, static_cast<size_t>(objectSpec));
        if (fullId != localId) ClaimId(localId, static_cast<size_t>(objectSpec));
    }
    if (!parent.empty()) {
        // The parent is recorded with this entry's origin, as the object itself may have been
        // written in a prefab file.
        specs_[static_cast<size_t>(objectSpec)].parent = parent;
        specs_[static_cast<size_t>(objectSpec)].parentOrigin = &origin;
    }
    if (isRoot) rootIndex = objectSpec;
}

int SceneBuilder::ExpandInstance(const Json& entry, const std::string& id, const std::string& defaultName,
                                 const Origin& origin) {
    const Json& prefabName = entry["prefab"];
    if (!prefabName.is_string()) {
        context_.ErrorAtKey("prefab", "expected the name of a prefab of content/prefabs");
        return -1;
    }
    const std::string prefab = prefabName.get<std::string>();
    // Specs from this index on belong to the new instance; the overrides below rely on it.
    const size_t first = specs_.size();
    const int root = ExpandPrefabFile(prefab, id, defaultName, &origin);
    if (root < 0) return -1;

    At(origin);
    specs_[static_cast<size_t>(root)].parent.clear();  // the instance decides where its root goes
    // Runs after the prefab's own keys were stored, so the values of the instance replace them.
    ReadKeys(specs_[static_cast<size_t>(root)], entry, origin, KeyMode::Instance);

    const auto overrides = entry.find("overrides");
    if (overrides == entry.end()) return root;
    if (!overrides->is_object()) {
        context_.ErrorAtKey("overrides", "expected {\"<object id in the prefab>\": {<keys to change>}}");
        return root;
    }
    for (auto it = overrides->begin(); it != overrides->end(); ++it) {
        // For the instance "door1" the key "handle" means "door1.handle". A dotted key reaches
        // into a nested instance: "lock.bolt" means "door1.lock.bolt". Inner overrides were
        // applied during the expansion above, so the outer file has the last word.
        const std::string target = id + "." + it.key();
        const auto found = ids_.find(target);
        At(origin);
        // An index below first belongs to something expanded before this instance, so it does not
        // count as part of the prefab.
        if (found == ids_.end() || found->second < first) {
            context_.ErrorAtKey("overrides." + it.key(),
                                "prefab \"" + prefab + "\" has no object '" + it.key() + "'");
            continue;
        }
        if (!it->is_object()) {
            context_.ErrorAtKey("overrides." + it.key(), "expected an object of keys to change");
            continue;
        }
        // The scope stays that of the file holding the override, so references written in it name
        // objects of that file, while messages name both the instance and the object changed.
        const Origin& overrideOrigin = origins_.emplace_back(
            Origin{origin.file, origin.objectId + "." + it.key(), origin.instance, origin.scope});
        ReadKeys(specs_[found->second], *it, overrideOrigin, KeyMode::Override);
    }
    return root;
}

// Lays one source of keys over a spec. Calls run from the innermost prefab outwards, and a later
// value replaces an earlier one along with its origin, so errors point at the text that won.
void SceneBuilder::ReadKeys(ObjectSpec& objectSpec, const Json& entry, const Origin& origin, KeyMode mode) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key.starts_with('_')) continue;
        At(origin);
        // ExpandObject and ExpandInstance deal with these keys themselves. An override may not
        // change an object's id or parent.
        if (key == "id" || key == "parent" ||
            ((key == "prefab" || key == "overrides") && mode == KeyMode::Instance)) {
            if (mode == KeyMode::Override) context_.ErrorAtKey(key, "cannot be overridden");
            continue;
        }
        if (IsObjectKey(key)) {
            // The value is replaced whole: a new "position" supplies all three numbers, not just
            // the changed ones.
            objectSpec.keys[key] = Sourced{&*it, &origin};
        } else if (key == "components") {
            MergeComponents(objectSpec, *it, origin);
        } else if (SceneSectionRegistry::IsSection(key)) {
            // A section is also replaced whole; its keys are not merged with those of the prefab.
            auto section = std::find_if(objectSpec.sections.begin(), objectSpec.sections.end(),
                                        [&](const auto& s) { return s.first == key; });
            if (section != objectSpec.sections.end())
                section->second = Sourced{&*it, &origin};
            else
                objectSpec.sections.emplace_back(key, Sourced{&*it, &origin});
        } else if (key == "overrides") {
            context_.ErrorAtKey(key, "only a prefab instance (an object with \"prefab\") has overrides");
        } else {
            context_.ErrorAtKey(key, "unknown key (an object has " + KnownKeysText() + ")");
        }
    }
}

// Pairs entries with existing components by type and order. If the spec has Light, Door, Light and
// the list has three Lights, the first two change components 0 and 2 and the third is appended.
void SceneBuilder::MergeComponents(ObjectSpec& objectSpec, const Json& list, const Origin& origin) {
    if (!list.is_array()) {
        context_.ErrorAtKey("components", "expected a list [{\"type\": \"...\", <fields>}]");
        return;
    }
    // Sized before the loop, so components appended by this same list are not candidates and two
    // new entries of one type stay two components.
    std::vector<bool> claimed(objectSpec.components.size(), false);
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        const auto type = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || type == entry.end() || !type->is_string()) {
            context_.ErrorAtKey(where, "expected {\"type\": \"<component type>\", <fields>}");
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        ComponentSpec* target = nullptr;
        for (size_t j = 0; j < claimed.size() && !target; ++j) {
            if (claimed[j] || objectSpec.components[j].type != typeName) continue;
            claimed[j] = true;
            target = &objectSpec.components[j];
        }
        if (!target) {
            objectSpec.components.push_back(ComponentSpec{typeName, &origin, {}, {}});
            // Taken after the push, which may have moved the components.
            target = &objectSpec.components.back();
        }
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || key.starts_with('_')) continue;
            const Sourced value{&*it, &origin};
            if (key == "enabled") {
                target->enabled = value;
                continue;
            }
            // Fields merge one by one; those the entry leaves out keep their earlier value and
            // origin.
            auto field = std::find_if(target->fields.begin(), target->fields.end(),
                                      [&](const auto& f) { return f.first == key; });
            if (field != target->fields.end())
                field->second = value;
            else
                target->fields.emplace_back(key, value);
        }
    }
}

// ---------------------------------------------------------------- building

LoadResult SceneBuilder::Build(Scene* scene, Transform* parent, const LoadOptions& options) {
    LoadResult result;
    if (!World::current) context_.Error("there is no world to load into");
    // Expansion errors end the load here, before the world is touched.
    if (!context_.ok()) {
        result.errors = context_.errors();
        return result;
    }
    World& world = *World::current;
    Scene* previous = world.activeScene();
    // An explicit scene wins, then the scene of the given parent, then the active one.
    Scene* target = scene ? scene : parent ? parent->gameObject().scene() : previous;
    // CreateGameObject is given no scene, so the target is made active during construction and the
    // previous one is put back before references are bound.
    if (target) world.SetActiveScene(target);
    // Stays in force through binding and any clean-up. No return lies between here and
    // ResumeAwake; adding one would leave the world suspended.
    world.SuspendAwake();

    // All objects are created before parents are applied, since a parent may come later in specs_
    // than its child.
    CreateObjects();
    ApplyParents(parent);
    for (size_t i = 0; i < specs_.size(); ++i) {
        ApplyKeys(specs_[i], *objects_[i]);
        AddComponents(specs_[i], *objects_[i]);
        ApplySections(specs_[i], *objects_[i]);
    }
    // A separate pass, so objects are switched off only after all of them have their components
    // and sections.
    for (size_t i = 0; i < specs_.size(); ++i) ApplyActive(specs_[i], *objects_[i]);
    if (target) world.SetActiveScene(previous);

    // Bound even after other errors, so one pass reports every dangling reference too; the objects and
    // components the references point into all exist until DestroyCreated.
    {
        context_.BindAll([this](const std::string& id) -> GameObject* {
            const auto found = ids_.find(id);
            return found == ids_.end() ? nullptr : objects_[found->second];
        });
    }
    result.ok = context_.ok();
    result.errors = context_.errors();
    // Validation builds and binds just like a real load, then discards the objects; ok still tells
    // the outcome, with the object list left empty.
    if (!result.ok || options.validateOnly) {
        DestroyCreated();
    } else {
        result.objects = objects_;
        // Moves the prefab's root to the front and keeps the order of the others: with index 2, a,
        // b, root, c becomes root, a, b, c. Index 0 needs no move.
        if (rootIndex_ > 0)
            std::rotate(result.objects.begin(), result.objects.begin() + rootIndex_,
                        result.objects.begin() + rootIndex_ + 1);
    }
    world.ResumeAwake();
    return result;
}

void SceneBuilder::CreateObjects() {
    for (const ObjectSpec& objectSpec : specs_) {
        std::string name = objectSpec.defaultName;
        if (const auto named = objectSpec.keys.find("name"); named != objectSpec.keys.end()) {
            At(*named->second.origin);
            if (named->second.value->is_string())
                name = named->second.value->get<std::string>();
            else
                context_.ErrorAtKey("name", "expected a text");
        }
        // One object is pushed for each spec, even when its name was wrong, or the shared index
        // would drift.
        GameObject& object = World::current->CreateGameObject(name, nullptr);
        objects_.push_back(&object);
        created_.emplace_back(&object);
    }
}

void SceneBuilder::ApplyParents(Transform* parent) {
    for (size_t i = 0; i < specs_.size(); ++i) {
        const ObjectSpec& objectSpec = specs_[i];
        Transform& transform = objects_[i]->transform();
        // Objects without a parent of their own go under the one passed to Build, if there is one.
        if (objectSpec.parent.empty()) {
            if (parent) transform.SetParent(parent, false);
            continue;
        }
        At(*objectSpec.parentOrigin);
        const auto found = ids_.find(objectSpec.parent);
        if (found == ids_.end()) {
            // The scope is cut off again, so the message shows the id as written: "door1.frame" in
            // scope "door1." appears as "frame".
            context_.ErrorAtKey("parent",
                                "no object with id '" +
                                    objectSpec.parent.substr(objectSpec.parentOrigin->scope.size()) +
                                    "' in this file");
            continue;
        }
        Transform& parentTransform = objects_[found->second]->transform();
        transform.SetParent(&parentTransform, false);
        // The parent is read back to see whether SetParent accepted it; one that did not take is
        // reported as a cycle, such as a under b and b under a.
        if (transform.parent() != &parentTransform) context_.ErrorAtKey("parent", "the parents form a cycle");
    }
}

void SceneBuilder::ApplyKeys(ObjectSpec& objectSpec, GameObject& object) {
    auto vector = [&](const char* key, auto apply) {
        const auto found = objectSpec.keys.find(key);
        if (found == objectSpec.keys.end()) return;
        At(*found->second.origin);
        FieldScope scope(context_, key);
        Vector3 value;
        // Read returns nothing, so a change in the error count is the sign of failure; the
        // transform then keeps its value.
        const size_t before = context_.errors().size();
        FieldCodec<Vector3>::Read(value, *found->second.value, context_);
        if (context_.errors().size() == before) apply(value);
    };
    Transform& transform = object.transform();
    vector("position", [&](Vector3 v) { transform.SetLocalPosition(v); });
    vector("euler", [&](Vector3 v) { transform.SetLocalEulerAngles(v); });
    vector("scale", [&](Vector3 v) { transform.SetLocalScale(v); });

    if (const auto tag = objectSpec.keys.find("tag"); tag != objectSpec.keys.end()) {
        At(*tag->second.origin);
        const Json& value = *tag->second.value;
        if (value.is_string() && !value.get_ref<const std::string&>().empty())
            object.SetTag(value.get<std::string>());
        else
            context_.ErrorAtKey("tag", "expected a tag name");
    }
    if (const auto layer = objectSpec.keys.find("layer"); layer != objectSpec.keys.end()) {
        At(*layer->second.origin);
        const Json& value = *layer->second.value;
        if (value.is_string()) {
            // A negative index means that no layer has this name.
            const int index = LayerMask::NameToLayer(value.get<std::string>());
            if (index >= 0)
                object.SetLayer(index);
            else
                context_.ErrorAtKey("layer", "unknown layer \"" + value.get<std::string>() + "\"");
        } else if (value.is_number_integer() && value.get<long long>() >= 0 &&
                   value.get<long long>() < LayerMask::kLayerCount) {
            // The range was tested as long long, so narrowing to int cannot change the value.
            object.SetLayer(value.get<int>());
        } else {
            context_.ErrorAtKey("layer", "expected a layer name");
        }
    }
    // Only the type is checked here; ApplyActive uses the value later and passes over anything
    // that is not a boolean.
    if (const auto active = objectSpec.keys.find("active");
        active != objectSpec.keys.end() && !active->second.value->is_boolean()) {
        At(*active->second.origin);
        context_.ErrorAtKey("active", "expected true or false");
    }
}

// Fills each component before attaching it to the object. An unknown type, or one without a create
// function, is reported and skipped, and the rest are still read.
void SceneBuilder::AddComponents(ObjectSpec& objectSpec, GameObject& object) {
    for (const ComponentSpec& component : objectSpec.components) {
        At(*component.origin);
        const TypeInfo* type = TypeRegistry::Find(component.type);
        if (!type || type->kind != TypeKind::Component) {
            context_.Error("unknown component type \"" + component.type + "\"");
            continue;
        }
        if (!type->create) {
            context_.Error("component type \"" + component.type + "\" cannot be added from scene data");
            continue;
        }
        std::unique_ptr<Component> made = type->create();
        const size_t before = context_.errors().size();
        for (const auto& [key, value] : component.fields) {
            // Set for each field, because the fields of one component may come from a prefab, its
            // instance and an override. It has to precede the scopes, which it would otherwise
            // wipe.
            At(*value.origin);
            FieldScope typeScope(context_, component.type);
            FieldScope fieldScope(context_, key);
            if (const FieldInfo* field = TypeRegistry::FindField(*type, key))
                field->Read(made.get(), *value.value, context_);
            else
                context_.Error(TypeRegistry::UnknownFieldMessage(*type));
        }
        // Rules run only if the fields were read without error, so they do not complain about
        // half-filled values. References are still empty at this point, as BindAll runs after all
        // objects are built.
        if (context_.errors().size() == before) {
            // A rule over several fields may span a prefab and its instance: name the object as placed.
            At(objectSpec.origin ? *objectSpec.origin : *component.origin);
            FieldScope typeScope(context_, component.type);
            TypeRegistry::Check(*type, made.get(), context_);
        }
        bool enabled = true;
        // A null value means no source mentioned "enabled", and the component stays on.
        if (component.enabled.value) {
            At(*component.enabled.origin);
            FieldScope typeScope(context_, component.type);
            FieldScope fieldScope(context_, "enabled");
            FieldCodec<bool>::Read(enabled, *component.enabled.value, context_);
        }
        // Added even if a field failed, so references to it still resolve and no false errors
        // follow. Moving the pointer leaves the component at its address, which the deferred
        // references rely on.
        Component& added = object.AddComponent(std::move(made));
        if (!enabled) added.SetEnabled(false);
    }
}

void SceneBuilder::ApplySections(ObjectSpec& objectSpec, GameObject& object) {
    std::map<std::string, Json> kept;
    // Sections are applied in the registry's order, not the order written in the file, and after
    // the object's own components were added.
    for (const std::string& name : SceneSectionRegistry::Names()) {
        const auto section = std::find_if(objectSpec.sections.begin(), objectSpec.sections.end(),
                                          [&](const auto& s) { return s.first == name; });
        if (section == objectSpec.sections.end()) continue;
        At(*section->second.origin);
        FieldScope scope(context_, name);
        const Json& value = *section->second.value;
        if (!value.is_object()) {
            ReportExpected(context_, "an object", value);
            continue;
        }
        // A section with a handler is applied at once; one without is copied into a SceneSections
        // component, as the specs only point at the JSON.
        if (const SceneLoader::SectionHandler* handler = SceneSectionRegistry::Handler(name))
            (*handler)(object, value, context_);
        else
            kept[name] = value;
    }
    if (!kept.empty()) object.AddComponent<SceneSections>().sections = std::move(kept);
}

void SceneBuilder::ApplyActive(ObjectSpec& objectSpec, GameObject& object) {
    const auto active = objectSpec.keys.find("active");
    // Only an explicit false does anything; true and a missing key leave the object as created.
    if (active != objectSpec.keys.end() && active->second.value->is_boolean() &&
        !active->second.value->get<bool>())
        object.SetActive(false);
}

void SceneBuilder::DestroyCreated() {
    // Works through the Refs, which can be tested for empty; the raw pointers in objects_ cannot
    // show whether an object still exists, and are dropped afterwards.
    for (Ref<GameObject>& object : created_)
        if (object) Object::DestroyImmediate(object.get());
    created_.clear();
    objects_.clear();
}

}  // namespace engine
