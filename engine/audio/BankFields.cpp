/*
 * Reads and checks single JSON fields for the sound bank's loader. The readers share one pattern:
 * find the key, open a FieldScope so that an error names the field, check kind and range, and
 * write the result last. An absent key counts as success, so a caller can chain the readers with
 * `ok &=` and keep its defaults.
 */
#include "engine/audio/BankFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

using Json = nlohmann::json;

bool ReadFloat(const Json& object, const char* key, float& out, LoadContext& context, float lo, float hi) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    FieldScope field(context, key);
    if (!it->is_number()) {
        context.Error("expected a number");
        return false;
    }
    const double value = it->get<double>();
    // NaN would pass both range comparisons, so finiteness is tested on its own.
    if (!std::isfinite(value) || value < lo || value > hi) {
        char text[96];
        std::snprintf(text, sizeof text, "%g is outside [%g, %g]", value, lo, hi);
        context.Error(text);
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool ReadInt(const Json& object, const char* key, int& out, LoadContext& context, int lo, int hi) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    FieldScope field(context, key);
    // A number written with a fraction part, even 3.0, is stored as floating point and is refused
    // here.
    if (!it->is_number_integer()) {
        context.Error("expected a whole number");
        return false;
    }
    // Reading into the wider type lets the range test catch a value such as 5000000000 before the
    // cast to int could change it.
    const long long value = it->get<long long>();
    if (value < lo || value > hi) {
        char text[96];
        std::snprintf(text, sizeof text, "%lld is outside [%d, %d]", value, lo, hi);
        context.Error(text);
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool ReadBool(const Json& object, const char* key, bool& out, LoadContext& context) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    FieldScope field(context, key);
    if (!it->is_boolean()) {
        context.Error("expected true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadText(const Json& object, const char* key, std::string& out, LoadContext& context) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    FieldScope field(context, key);
    if (!it->is_string()) {
        context.Error("expected text");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Goes through all keys instead of stopping at the first unknown one, so a single load reports
// every misspelling. `object` must already be known to be a JSON object, because key() is not
// available on array elements.
bool CheckKeys(const Json& object, LoadContext& context, std::initializer_list<std::string_view> allowed) {
    bool ok = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        FieldScope field(context, it.key());
        context.Error("unknown field");
        ok = false;
    }
    return ok;
}

bool ExpectObject(const Json& json, LoadContext& context) {
    if (json.is_object()) return true;
    context.Error("expected an object");
    return false;
}

}  // namespace engine
