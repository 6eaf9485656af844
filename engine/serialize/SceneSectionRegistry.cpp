/*
 * Keeps the process-wide list of object sections and their handlers, in registration order behind
 * the three built-in names. A section can be known yet have no handler, so IsSection and Handler
 * may answer differently for one name.
 */
#include "engine/serialize/SceneSectionRegistry.h"

#include <algorithm>

namespace engine {
namespace {
struct Section {
    std::string name;
    SceneLoader::SectionHandler handler;
    bool builtIn = false;
};
// Built on first use, so registering during static initialization works too.
std::vector<Section>& Sections() {
    static std::vector<Section> sections = {{"shape", {}, true}, {"collider", {}, true}, {"rigidbody", {}, true}};
    return sections;
}
// The pointer goes stale once the vector grows or an entry is erased.
Section* FindSection(const std::string& name) {
    auto& sections = Sections();
    auto it = std::find_if(sections.begin(), sections.end(), [&](const Section& s) { return s.name == name; });
    return it == sections.end() ? nullptr : &*it;
}
}  // namespace

// Replacing a handler keeps the entry's place in the order and its builtIn flag.
void SceneSectionRegistry::Register(std::string name, SceneLoader::SectionHandler handler) {
    if (Section* existing = FindSection(name))
        existing->handler = std::move(handler);
    else
        Sections().push_back(Section{std::move(name), std::move(handler), false});
}

// Built-in sections lose only their handler and stay known; others are removed entirely.
void SceneSectionRegistry::Unregister(const std::string& name) {
    auto& sections = Sections();
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        if (it->name != name) continue;
        if (it->builtIn)
            it->handler = nullptr;
        else
            sections.erase(it);
        return;
    }
}

bool SceneSectionRegistry::IsSection(const std::string& name) { return FindSection(name) != nullptr; }

const SceneLoader::SectionHandler* SceneSectionRegistry::Handler(const std::string& name) {
    const Section* section = FindSection(name);
    return section && section->handler ? &section->handler : nullptr;
}

std::vector<std::string> SceneSectionRegistry::Names() {
    std::vector<std::string> names;
    for (const Section& section : Sections()) names.push_back(section.name);
    return names;
}

}  // namespace engine
