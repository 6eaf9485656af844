/*
 * Maps names to reader functions and returns what they report as a ProbeValue. One table holds
 * exact names and prefixes; a lookup tries the exact name, then falls back to LongestPrefix, which
 * also cuts off the part of the name the prefix reader receives. Exists checks registration alone,
 * so it can be true while Read returns nothing.
 */
#include "engine/core/Probes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace engine {
namespace {
struct ProbeTable {
    std::map<std::string, Probes::Reader, std::less<>> exact;
    std::map<std::string, Probes::PrefixReader, std::less<>> prefixes;
};
ProbeTable& Table() {
    static ProbeTable table;
    return table;
}

// With "shown." and "shown.item." registered, "shown.item.key" picks the second and leaves "key"
// as suffix. With no match it returns null and the suffix is the whole name.
const Probes::PrefixReader* LongestPrefix(std::string_view name, std::string_view& suffix) {
    const Probes::PrefixReader* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [prefix, reader] : Table().prefixes) {
        if (name.size() < prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        // Testing `best` first lets an empty prefix match too, as a catch-all that loses to any
        // longer one.
        if (best && prefix.size() <= bestLength) continue;
        best = &reader;
        bestLength = prefix.size();
    }
    suffix = name.substr(bestLength);
    return best;
}

bool ParseDouble(std::string_view text, double& out) {
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    if (copy.empty()) return false;
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    // The whole text must be used up, so "2x" fails; "inf", "nan" and an overflowing "1e999" fail
    // the finite check.
    return end == copy.c_str() + copy.size() && std::isfinite(out);
}
}  // namespace

std::string ProbeValue::ToString() const {
    switch (kind_) {
        case Kind::Bool: return bool_ ? "true" : "false";
        case Kind::Text: return text_;
        case Kind::Number: break;
    }
    char buffer[64];
    // Whole numbers keep all their digits: 1234567 prints as such, where %.6g would give
    // 1.23457e+06.
    if (std::fabs(number_) < 1e15 && number_ == std::floor(number_))
        std::snprintf(buffer, sizeof buffer, "%.0f", number_);
    else
        std::snprintf(buffer, sizeof buffer, "%.6g", number_);
    std::string text = buffer;
    // Negative zero is whole and prints as "-0".
    return text == "-0" ? "0" : text;
}

bool ProbeValue::Equals(std::string_view written, std::string* why) const {
    switch (kind_) {
        // A plain mismatch leaves `why` untouched; it is set just for a badly formed value.
        case Kind::Text: return text_ == written;
        case Kind::Bool:
            if (written != "true" && written != "false") {
                if (why) *why = "expected true or false for a boolean";
                return false;
            }
            return bool_ == (written == "true");
        case Kind::Number: {
            double value = 0;
            if (!ParseDouble(written, value)) {
                if (why) *why = "expected a number";
                return false;
            }
            // The written value is finite here, so a NaN or infinite reading never matches.
            return std::fabs(value - number_) <= 1e-4;
        }
    }
    return false;
}

void Probes::Register(std::string name, Reader reader) { Table().exact[std::move(name)] = std::move(reader); }

void Probes::RegisterPrefix(std::string prefix, PrefixReader reader) {
    Table().prefixes[std::move(prefix)] = std::move(reader);
}

void Probes::Unregister(std::string_view name) {
    auto& exact = Table().exact;
    if (auto it = exact.find(name); it != exact.end()) exact.erase(it);
}

void Probes::UnregisterPrefix(std::string_view prefix) {
    auto& prefixes = Table().prefixes;
    if (auto it = prefixes.find(prefix); it != prefixes.end()) prefixes.erase(it);
}

bool Probes::Exists(std::string_view name) {
    std::string_view suffix;
    return Table().exact.count(name) > 0 || LongestPrefix(name, suffix) != nullptr;
}

std::optional<ProbeValue> Probes::Read(std::string_view name) {
    // Copy the reader: it may register or unregister probes while it runs.
    if (auto it = Table().exact.find(name); it != Table().exact.end()) {
        Reader reader = it->second;
        // An exact entry settles the lookup: if its reader is empty or reports nothing, prefixes
        // are not tried.
        return reader ? reader() : std::nullopt;
    }
    std::string_view suffix;
    if (const PrefixReader* found = LongestPrefix(name, suffix)) {
        PrefixReader reader = *found;
        return reader ? reader(suffix) : std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> Probes::Names() {
    std::vector<std::string> names;
    for (const auto& [name, reader] : Table().exact) names.push_back(name);
    return names;
}

std::vector<std::string> Probes::Prefixes() {
    std::vector<std::string> names;
    for (const auto& [name, reader] : Table().prefixes) names.push_back(name);
    return names;
}

void Probes::Clear() {
    Table().exact.clear();
    Table().prefixes.clear();
}

}  // namespace engine
