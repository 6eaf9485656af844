#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// A value a probe reads: a boolean, a number or a text.
class ProbeValue {
public:
    enum class Kind { Bool, Number, Text };

    ProbeValue(bool value) : kind_(Kind::Bool), bool_(value) {}
    template <class N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>, int> = 0>
    ProbeValue(N value) : kind_(Kind::Number), number_(static_cast<double>(value)) {}
    ProbeValue(const char* value) : kind_(Kind::Text), text_(value) {}
    ProbeValue(std::string value) : kind_(Kind::Text), text_(std::move(value)) {}
    ProbeValue(std::string_view value) : kind_(Kind::Text), text_(value) {}

    Kind kind() const { return kind_; }
    bool boolean() const { return bool_; }
    double number() const { return number_; }
    const std::string& text() const { return text_; }

    // "true"/"false", a number without trailing zeros ("2", "0.25"), or the text itself.
    std::string ToString() const;

    // Compares with a value written in a script: numbers within 1e-4, text exactly, booleans as
    // "true"/"false". Returns false and explains in `why` when the written value has the wrong form.
    bool Equals(std::string_view written, std::string* why = nullptr) const;

private:
    Kind kind_;
    bool bool_ = false;
    double number_ = 0.0;
    std::string text_;
};

// Named state that scenario scripts read ("gameplayState", "lives", "heldItem", "shown.message_key").
// Game code registers a reader once (e.g. from its registration function); a reader that has nothing to
// report at the moment (its manager does not exist) returns std::nullopt. Readers returning a plain
// ProbeValue (or an int, a string...) convert on their own:
//
//     Probes::Register("lives", [] { return GameManager::instance ? GameManager::instance->currentLifes() : 0; });
//     Probes::RegisterPrefix("shown.", [](std::string_view term) -> std::optional<ProbeValue> { ... });
class Probes {
public:
    using Reader = std::function<std::optional<ProbeValue>()>;
    using PrefixReader = std::function<std::optional<ProbeValue>(std::string_view suffix)>;

    // Registering a name again replaces its reader.
    static void Register(std::string name, Reader reader);
    static void RegisterPrefix(std::string prefix, PrefixReader reader);
    static void Unregister(std::string_view name);
    static void UnregisterPrefix(std::string_view prefix);

    // An exact name first, then the longest matching prefix.
    static bool Exists(std::string_view name);
    static std::optional<ProbeValue> Read(std::string_view name);

    static std::vector<std::string> Names();     // exact names, sorted
    static std::vector<std::string> Prefixes();  // sorted
    static void Clear();                         // tests
};

}  // namespace engine
