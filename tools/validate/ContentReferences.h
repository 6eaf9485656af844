#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class LoadContext;

// Finds the text fields of a scene or prefab document that name other content, by the registered type of
// each component (so a field is read as what the game reads it as, and an enum that happens to be called
// "...Key" is not mistaken for a term):
//   - a translation term: a text field named "term" or ending in "Key" (Localize.term, nameKey,
//     interactionKey, descriptionKey...), in components and in the records and lists they hold;
//   - an item template: the item catalogue's "puzleItemTemplate", a prefab name.
// The context is set to the file, object and field of each use, so a check reports through it.
class ContentReferences {
public:
    enum class Kind { Term, ItemTemplate };
    using Visitor = std::function<void(Kind kind, const std::string& name, LoadContext& context)>;

    static void Walk(const nlohmann::json& document, const std::string& file, LoadContext& context,
                     const Visitor& visit);
    static bool IsTermField(std::string_view field);
};

}  // namespace engine
