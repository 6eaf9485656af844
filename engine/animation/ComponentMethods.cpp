/*
 * Keeps one program-wide table of named component methods and calls them by name. Has, Invoke and
 * FindReceiver go through Find, which asks each entry whether it accepts the component, so the
 * order of registration decides when several fit.
 */
#include "engine/animation/ComponentMethods.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

std::vector<ComponentMethods::Entry>& ComponentMethods::entries() {
    // Created on first use, so registration does not depend on the order in which static objects
    // are set up.
    static std::vector<Entry> all;
    return all;
}

void ComponentMethods::Add(Entry entry) {
    auto& all = entries();
    // Registering again (a test and the host both registering) replaces the earlier entry.
    for (Entry& existing : all) {
        if (existing.name == entry.name && existing.type == entry.type) {
            // Replacing in place keeps the entry's position, and with it its precedence in Find.
            existing = std::move(entry);
            return;
        }
    }
    all.push_back(std::move(entry));
}

// The pointer is good until the table next changes.
const ComponentMethods::Entry* ComponentMethods::Find(const Component& component, std::string_view name) {
    for (const Entry& entry : entries())
        if (entry.name == name && entry.accepts(component)) return &entry;
    return nullptr;
}

bool ComponentMethods::Has(const Component& component, std::string_view name) {
    return Find(component, name) != nullptr;
}

bool ComponentMethods::Invoke(Component& component, std::string_view name) {
    const Entry* entry = Find(component, name);
    if (!entry) return false;
    // Copy: the call may register more methods and move the table.
    auto call = entry->call;
    call(component);
    return true;
}

Component* ComponentMethods::FindReceiver(const GameObject& object, std::string_view name) {
    for (const auto& component : object.components())
        if (Has(*component, name)) return component.get();
    return nullptr;
}

// Removes the name for all component types.
void ComponentMethods::Remove(std::string_view name) {
    auto& all = entries();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const Entry& e) { return e.name == name; }), all.end());
}

}  // namespace engine
