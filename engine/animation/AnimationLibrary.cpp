/*
 * Loads animators and clips by name from JSON, or takes ones made in code, and shares them as
 * const objects. Controller and Clip build the path and hand Load a reader for their type. Load
 * answers from the cache for that type and goes to disk on the first request for a name. Failures
 * are cached like successes, so a repeated request returns the same null value and error text
 * until an Add call replaces the entry or Clear drops it.
 */
#include "engine/animation/AnimationLibrary.h"

#include <map>

#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"
#include "engine/serialize/LoadContext.h"

namespace engine {
namespace {

template <class T>
struct Entry {
    std::shared_ptr<const T> value;
    std::string error;  // set when the file failed; value is then empty
};

// The function-local static gives a separate map per type, so a clip and an animator may share a
// name without colliding.
template <class T>
std::map<std::string, Entry<T>>& Cache() {
    static std::map<std::string, Entry<T>> cache;
    return cache;
}

// Slashes inside a name allow subfolders, as in "zov/run_1". A dot is outside the accepted
// characters, so "run.json" is refused: callers pass the name without its extension.
bool IsValidName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '/';
        if (!ok) return false;
    }
    return true;
}

std::string JoinErrors(const std::vector<std::string>& errors) {
    std::string text;
    for (const std::string& e : errors) text += (text.empty() ? "" : "; ") + e;
    return text;
}

// Reads a document with `read`, caching the outcome under the name.
template <class T, class ReadFn>
std::shared_ptr<const T> Load(const std::string& name, const std::string& path, const char* kind, ReadFn read,
                              std::string* error) {
    auto& cache = Cache<T>();
    auto found = cache.find(name);
    // The lookup comes before the name check, so content added in code is found under whatever
    // name it was given.
    if (found == cache.end()) {
        Entry<T> entry;
        nlohmann::json document;
        std::string why;
        const std::string shown = ContentFolder::Display(path);
        if (!IsValidName(name)) {
            entry.error = std::string("\"") + name + "\" is not a " + kind + " name";
        } else if (!JsonFile::Read(path, document, why, AnimationLibrary::kMaxFileBytes)) {
            entry.error = std::string("no ") + kind + " '" + name + "' (" + shown + ": " + why + ")";
        } else {
            LoadContext context;
            context.SetFile(shown);
            entry.value = read(document, context);
            // A reader can return an object and still have reported errors; one error is enough to
            // discard it, so callers get no half-read content.
            if (!context.ok()) {
                entry.value.reset();
                entry.error = JoinErrors(context.errors());
            }
        }
        found = cache.emplace(name, std::move(entry)).first;
    }
    // On success this writes an empty string, clearing an old message in the caller's variable.
    if (error) *error = found->second.error;
    return found->second.value;
}

}  // namespace

std::string AnimationLibrary::ControllerPath(const std::string& name) {
    return ContentFolder::Path("animation/animators/" + name + ".json");
}

std::string AnimationLibrary::ClipPath(const std::string& name) {
    return ContentFolder::Path("animation/clips/" + name + ".json");
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(const std::string& name, std::string* error) {
    return Load<AnimatorController>(
        name, ControllerPath(name), "animator",
        [&](const nlohmann::json& json, LoadContext& context) { return AnimatorController::Read(name, json, context); },
        error);
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& name, std::string* error) {
    return Load<AnimationClip>(
        name, ClipPath(name), "clip",
        [&](const nlohmann::json& json, LoadContext& context) {
            auto clip = std::make_shared<AnimationClip>();
            AnimationClip::Read(*clip, json, context, name);
            clip->contentName = name;
            return std::shared_ptr<const AnimationClip>(std::move(clip));
        },
        error);
}

void AnimationLibrary::AddController(const std::string& name, std::shared_ptr<const AnimatorController> controller) {
    // Replacing an entry does not disturb holders of the old controller: their shared_ptr keeps it
    // alive. The same goes for AddClip and Clear.
    Cache<AnimatorController>()[name] = {std::move(controller), {}};
}

void AnimationLibrary::AddClip(const std::string& name, std::shared_ptr<const AnimationClip> clip) {
    Cache<AnimationClip>()[name] = {std::move(clip), {}};
}

void AnimationLibrary::Clear() {
    Cache<AnimatorController>().clear();
    Cache<AnimationClip>().clear();
}

}  // namespace engine
