/*
 * Holds one list of key bindings in the order they were registered and calls the handler of the
 * latest one that matches. Register and the lookups both lower the key, so "Back" and "BACK" meet.
 * An older binding stays in the list and answers again once the newer owner has unregistered.
 */
#include "src/core/UiKeys.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {
struct Binding {
    std::string key;
    const void* owner;
    UiKeys::Handler handler;
};

std::vector<Binding>& Bindings() {
    static std::vector<Binding> bindings;
    return bindings;
}

// Searches from the back to find the latest binding. The pointer leads into the vector, so
// registering or unregistering anything may invalidate it.
const Binding* Newest(const std::string& key) {
    const std::vector<Binding>& all = Bindings();
    const auto it = std::find_if(all.rbegin(), all.rend(), [&](const Binding& b) { return b.key == key; });
    return it == all.rend() ? nullptr : &*it;
}
}  // namespace

std::string UiKeys::Lower(std::string key) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which a plain char may hold.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

void UiKeys::Register(const std::string& key, const void* owner, Handler handler) {
    Bindings().push_back({Lower(key), owner, std::move(handler)});
}

void UiKeys::UnregisterAll(const void* owner) {
    // Owners are compared by address only and never dereferenced.
    std::erase_if(Bindings(), [owner](const Binding& b) { return b.owner == owner; });
}

bool UiKeys::Dispatch(const std::string& key, engine::GameObject* item) {
    const Binding* binding = Newest(Lower(key));
    if (!binding) return false;
    // A copy: the handler may end its owner (a scene change) and with it the binding.
    const Handler handler = binding->handler;
    handler(item);
    return true;
}

bool UiKeys::Has(const std::string& key) { return Newest(Lower(key)) != nullptr; }
