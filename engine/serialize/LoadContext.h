#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;

// Where a load is and what it found wrong. Every reader reports through here, so each message names the
// file, the object id and the field: "scenes/Barrio.json: object 'room_window', field 'Door.openAngle':
// expected a number". References are not resolved while reading: a reader hands them to Defer and
// they are bound once every object of the file exists.
class LoadContext {
public:
    // What a reference resolved to: the object, and the component when the text named one ("@id/Type").
    // The callback reports its own type mismatches through Error and returns false.
    using Binder = std::function<bool(GameObject& object, Component* named, LoadContext& context)>;

    // Reports a problem at the current file, object and field.
    void Error(std::string_view message);
    // Reports a problem at the current file and object, for a key that is not a component field.
    void ErrorAtKey(std::string_view key, std::string_view message);
    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    // Stops collecting after this many messages; the load has failed long before.
    static constexpr size_t kMaxErrors = 100;

    // Location, kept by the loader. Fields nest: "Door.keys[2].mode".
    void SetFile(std::string file) { file_ = std::move(file); }
    const std::string& file() const { return file_; }
    void SetObject(std::string id, std::string instance = {});
    const std::string& objectId() const { return objectId_; }
    void PushField(std::string_view name);  // ".name", or "[3]" when name starts with '['
    void PopField();
    std::string fieldPath() const;
    // Prefix that turns an id written in the current file into an id of the whole load: "" in a scene,
    // "door1." for objects of the prefab instance "door1".
    void SetScope(std::string prefix) { scope_ = std::move(prefix); }
    const std::string& scope() const { return scope_; }

    // Binds "@id" or "@id/Type" after the objects exist; the text is checked for form now.
    void Defer(std::string_view reference, Binder binder);

    // Used by the loader: resolves every deferred reference through `find` (a full id to its object).
    void BindAll(const std::function<GameObject*(const std::string& fullId)>& find);
    size_t pendingReferences() const { return deferred_.size(); }

private:
    struct Deferred {
        std::string id;             // full id
        std::string written;        // as written, for messages
        std::string componentType;  // empty for "@id"
        std::string file, objectId, instance, field, scope;
        Binder binder;
    };
    std::string Location(std::string_view field) const;

    std::vector<std::string> errors_;
    std::vector<std::string> fields_;
    std::vector<Deferred> deferred_;
    std::string file_;
    std::string objectId_;
    std::string instance_;
    std::string scope_;
    std::string binding_;  // the reference being bound, for messages
};

// Pushes a field name for the lifetime of the scope.
class FieldScope {
public:
    FieldScope(LoadContext& context, std::string_view name) : context_(context) { context_.PushField(name); }
    ~FieldScope() { context_.PopField(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    LoadContext& context_;
};

}  // namespace engine
