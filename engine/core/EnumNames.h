/*
 * Turns the text of an enumerator list into a table of name and value pairs, then searches it in
 * either direction. The macro at the end feeds one argument list both to the compiler and, as a
 * string, to the constructor, so enumeration and table can't drift apart. The table is built on
 * the first call of the generated Names function and is constant from then on.
 */
#pragma once
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Names and values of an enumeration, read once from its own declaration text (see MORLATCH_ENUM).
template <class E>
class EnumNames {
public:
    // Follows the compiler's numbering: `next` is the value for an item without one, and an
    // explicit value resets it. From "A, B = 5, C" come A 0, B 5 and C 6.
    explicit EnumNames(std::string_view declaration) {
        long long next = 0;
        while (!declaration.empty()) {
            const size_t comma = declaration.find(',');
            std::string_view item = Trim(declaration.substr(0, comma));
            // Without a comma, substr(0, npos) above took the whole rest, so an empty view ends
            // the loop.
            declaration = comma == std::string_view::npos ? std::string_view{} : declaration.substr(comma + 1);
            if (item.empty()) continue;
            const size_t equals = item.find('=');
            if (equals != std::string_view::npos) {
                // Base 0 reads hex and octal prefixes as C++ does: 0x10 gives 16. The copy
                // supplies the terminating null that strtoll needs.
                next = std::strtoll(std::string(Trim(item.substr(equals + 1))).c_str(), nullptr, 0);
                item = Trim(item.substr(0, equals));
            }
            entries_.emplace_back(std::string(item), next++);
        }
    }

    // The name of a value, or "" when the value has none.
    std::string_view NameOf(E value) const {
        // Values may repeat; the name declared first wins.
        for (const auto& [name, v] : entries_)
            if (v == static_cast<long long>(value)) return name;
        return {};
    }
    // Matches the whole name, case included; on failure `out` keeps its old value.
    bool Parse(std::string_view name, E& out) const {
        for (const auto& [n, v] : entries_)
            if (n == name) {
                out = static_cast<E>(v);
                return true;
            }
        return false;
    }
    const std::vector<std::pair<std::string, long long>>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }

private:
    static std::string_view Trim(std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    }
    std::vector<std::pair<std::string, long long>> entries_;
};

}  // namespace engine

// Declares `enum class Name : Underlying { ... }` with its name table, once:
//   MORLATCH_ENUM(GameScene, int, MENU = 0, BARRIO = 1, CASETA = 2)
//   ToString(GameScene::BARRIO) == "BARRIO";  Parse("CASETA", scene);  GameSceneNames().entries()
// Explicit values must be plain integer literals.
#define MORLATCH_ENUM(Name, Underlying, ...)                                                     \
    enum class Name : Underlying { __VA_ARGS__ };                                                \
    inline const ::engine::EnumNames<Name>& Name##Names() {                                      \
        static const ::engine::EnumNames<Name> names(#__VA_ARGS__);                              \
        return names;                                                                            \
    }                                                                                            \
    inline std::string ToString(Name value) { return std::string(Name##Names().NameOf(value)); }  \
    inline bool Parse(std::string_view text, Name& out) { return Name##Names().Parse(text, out); }
