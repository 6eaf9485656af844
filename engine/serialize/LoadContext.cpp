/*
 * Keeps the current place in a load, collects error messages that name it, and holds references
 * back until their targets exist. Defer copies the whole location next to the reference, and
 * BindAll puts it back before resolving, so a late error reads as if reported at the field.
 * SetObject empties the field stack, so fields have to be pushed after it.
 */
#include "engine/serialize/LoadContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serialize/TypeRegistry.h"

namespace engine {
namespace {
// True when the component's registered type, or one of its registered bases, has that name.
bool MatchesTypeName(const Component& component, std::string_view name) {
    // Climbs from the component's own type through its bases, so a derived component answers to a
    // base name. The cap of 16 steps ends the walk even if the registered bases form a loop.
    const TypeInfo* type = TypeRegistry::FindComponentType(component);
    for (int depth = 0; type && depth < 16; ++depth) {
        if (type->name == name) return true;
        type = type->base ? TypeRegistry::Find(*type->base) : nullptr;
    }
    return false;
}

// The transform is answered directly; otherwise the first match in component order wins.
Component* FindNamedComponent(GameObject& object, std::string_view type) {
    if (type == "Transform") return &object.transform();
    for (const auto& component : object.components())
        if (MatchesTypeName(*component, type)) return component.get();
    return nullptr;
}
}  // namespace

void LoadContext::SetObject(std::string id, std::string instance) {
    objectId_ = std::move(id);
    instance_ = std::move(instance);
    fields_.clear();
}

void LoadContext::PushField(std::string_view name) {
    // The dot is stored with the part, so PopField removes both together.
    if (fields_.empty() || name.starts_with('['))
        fields_.emplace_back(name);
    else
        fields_.push_back("." + std::string(name));
}

void LoadContext::PopField() {
    if (!fields_.empty()) fields_.pop_back();
}

std::string LoadContext::fieldPath() const {
    std::string path;
    for (const std::string& part : fields_) path += part;
    return path;
}

std::string LoadContext::Location(std::string_view field) const {
    std::string where = file_.empty() ? std::string("<data>") : file_;
    if (!objectId_.empty()) {
        where += ": object '" + objectId_ + "'";
        if (!instance_.empty()) where += " of prefab instance '" + instance_ + "'";
    }
    if (!field.empty()) where += ", field '" + std::string(field) + "'";
    return where + ": ";
}

void LoadContext::Error(std::string_view message) {
    // The 100th message reported here is followed by a closing line, and the size check then drops
    // later ones.
    if (errors_.size() >= kMaxErrors) return;
    std::string text = Location(fieldPath());
    if (!binding_.empty()) text += "reference \"" + binding_ + "\": ";
    errors_.push_back(text + std::string(message));
    if (errors_.size() == kMaxErrors) errors_.push_back(file_ + ": too many errors, giving up");
}

void LoadContext::ErrorAtKey(std::string_view key, std::string_view message) {
    if (errors_.size() >= kMaxErrors) return;
    errors_.push_back(Location(key) + std::string(message));
}

void LoadContext::Defer(std::string_view reference, Binder binder) {
    // A lone "@" is too short to name anything.
    if (reference.size() < 2 || reference.front() != '@') {
        Error("a reference is written \"@id\" or \"@id/Type\", got " + Log::Quote(reference));
        return;
    }
    std::string_view body = reference.substr(1);
    std::string_view type;
    // "@door/Hinge" splits into "door" and "Hinge"; "@door/", "@/Hinge" and "@a/b/c" are refused.
    if (const size_t slash = body.find('/'); slash != std::string_view::npos) {
        type = body.substr(slash + 1);
        body = body.substr(0, slash);
        if (type.empty() || body.empty() || type.find('/') != std::string_view::npos) {
            Error("a reference is written \"@id\" or \"@id/Type\", got " + Log::Quote(reference));
            return;
        }
    }
    // In scope "door1.", "@handle" is stored under the id "door1.handle".
    deferred_.push_back(Deferred{scope_ + std::string(body), std::string(reference), std::string(type), file_,
                                 objectId_, instance_, fieldPath(), scope_, std::move(binder)});
}

void LoadContext::BindAll(const std::function<GameObject*(const std::string& fullId)>& find) {
    std::vector<Deferred> pending;
    // Swapped out first, so a binder that calls Defer does not grow the vector being walked.
    pending.swap(deferred_);
    for (Deferred& entry : pending) {
        file_ = entry.file;
        SetObject(entry.objectId, entry.instance);
        // The saved path returns as a single part, which fieldPath gives back unchanged.
        fields_ = {entry.field};
        scope_ = entry.scope;
        binding_ = entry.written;
        GameObject* object = find(entry.id);
        if (!object) {
            Error("dangling reference: no object with id '" + entry.id + "'");
        } else if (entry.componentType.empty()) {
            entry.binder(*object, nullptr, *this);
        } else if (Component* named = FindNamedComponent(*object, entry.componentType)) {
            entry.binder(*object, named, *this);
        } else {
            Error("object '" + entry.id + "' has no " + entry.componentType + " component");
        }
        binding_.clear();
    }
    fields_.clear();
}

}  // namespace engine
