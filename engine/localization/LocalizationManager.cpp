/*
 * Keeps the game's translated texts in memory and answers lookups for the current language.
 * Loading parses each JSON file into a table of its own and merges it into the shared state once
 * the whole file has passed its checks. Lookups try the current language, then English, then hand
 * back the term itself, and remember which warnings they have given. Terms, language, warnings and
 * listeners live in one state object; a load that reaches its end, a run-time text update and a
 * real change of language each finish by running the listeners.
 */
#include "engine/localization/LocalizationManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Translations = LocalizationManager::Translations;
using Terms = std::map<std::string, Translations>;

const std::string kEnglish = "English";

struct LocalizationState {
    Terms terms;
    // Lets Load name the earlier file when a term is defined twice.
    std::map<std::string, std::string> termFile;  // where each loaded term came from
    std::string current = kEnglish;
    // An unknown term is stored with an empty language, so it is reported once whatever the
    // language.
    std::set<std::string> warned;  // "language\nterm" already reported
    std::map<int, std::function<void()>> listeners;
    int nextListenerId = 1;
};

LocalizationState& State() {
    static LocalizationState state;
    return state;
}

void NotifyListeners() {
    // A copy, so that a listener may remove itself or others.
    const auto listeners = State().listeners;
    // Runs in order of id, which is the order of registration. A listener removed during this pass
    // is still called in it, because the copy keeps it.
    for (const auto& [id, listener] : listeners) listener();
}

// ---- loading ----

std::vector<fs::path> JsonFilesUnder(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code forms don't throw: a failure ends the walk, and the files found up to then
    // are kept.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Anything but a folder: a pipe or a device named *.json is reported by the reader, not skipped.
        if (!it->is_directory(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting fixes which of two files defining the same term is
    // loaded and which is skipped.
    std::sort(files.begin(), files.end());
    return files;
}

// Reads one file into `terms`; returns "" or the first problem found, naming the term.
std::string ParseFile(const fs::path& file, Terms& terms) {
    std::string text;
    if (std::string error; !ReadTextFile(file.string(), text, LocalizationManager::kMaxFileBytes, error)) return error;
    // With exceptions off, malformed text comes back as a discarded value, tested on the next
    // line.
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return "is not valid JSON";
    if (!root.is_object() || !root.contains("terms") || !root["terms"].is_object())
        return "has no \"terms\" object";
    for (const auto& [key, value] : root.items())
        if (key != "terms") return "has an unknown top-level field \"" + key + "\"";

    for (const auto& [term, entry] : root["terms"].items()) {
        if (term.empty()) return "has a term with an empty name";
        if (!entry.is_object()) return "term \"" + term + "\": expected an object of languages";
        // Creates the term even when its object lists no languages, so such a term counts as
        // known. On a later error the table stays half filled, and the caller must drop it.
        Translations& translations = terms[term];
        for (const auto& [language, translation] : entry.items()) {
            if (!LocalizationManager::IsLanguage(language))
                return "term \"" + term + "\": unknown language \"" + language + "\"";
            if (!translation.is_string())
                return "term \"" + term + "\": the " + language + " text is not a string";
            translations[language] = translation.get<std::string>();
        }
    }
    return "";
}

// Takes the lower-cased part before the first separator: "es_ES.UTF-8" gives "es", "zh-CN" gives
// "zh" and "C" gives "c".
std::string LocaleLanguageCode(const std::string& locale) {
    std::string code;
    for (const char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

// ---- translating ----

void WarnOnce(const std::string& term, const std::string& language, const std::string& message) {
    // insert reports true in .second only for a new key, so a repeated lookup stays silent.
    if (State().warned.insert(language + "\n" + term).second) Log::Warning(message);
}

// An empty text counts as missing, which lets callers fall back. The pointer refers into the map
// and must not outlive a change to that entry.
const std::string* TextIn(const Translations& translations, const std::string& language) {
    const auto it = translations.find(language);
    return it != translations.end() && !it->second.empty() ? &it->second : nullptr;
}

}  // namespace

std::string LocalizationManager::DefaultFolder() {
    return std::string(MORLATCH_CONTENT_DIR) + "/localization";
}

LocalizationManager::LoadResult LocalizationManager::Load(const std::string& folder) {
    LocalizationState& state = State();
    // Also drops terms set at run time; the current language and the listeners are kept.
    state.terms.clear();
    state.termFile.clear();
    state.warned.clear();

    LoadResult result;
    // Adds one line per problem and marks the result as failed, even if other files load.
    auto fail = [&](const std::string& message) {
        Log::Error("Localization: " + message);
        result.ok = false;
        result.error += (result.error.empty() ? "" : "\n") + message;
    };

    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fail("the folder " + folder + " does not exist");
        return result;
    }
    for (const fs::path& file : JsonFilesUnder(folder)) {
        // A fresh table per file, so a rejected file leaves nothing behind in the shared state.
        Terms terms;
        std::string problem = ParseFile(file, terms);
        // Checks every term against the files already merged before any is stored. The loop
        // doesn't start if parsing failed, and stops at the first duplicate.
        for (auto it = terms.begin(); problem.empty() && it != terms.end(); ++it) {
            const auto other = state.termFile.find(it->first);
            if (other != state.termFile.end())
                problem = "term \"" + it->first + "\" is already defined in " + other->second;
        }
        if (!problem.empty()) {
            fail(file.string() + " " + problem + "; the file is skipped");
            continue;
        }
        for (auto& [term, translations] : terms) {
            state.termFile[term] = file.string();
            state.terms[term] = std::move(translations);
        }
        ++result.files;
        // Moving the translations out leaves the keys in place, so the size is still the number of
        // terms.
        result.terms += static_cast<int>(terms.size());
    }
    NotifyListeners();
    return result;
}

// Doesn't run the listeners, unlike Load, so labels already shown aren't refreshed by this call.
void LocalizationManager::Clear() {
    LocalizationState& state = State();
    state.terms.clear();
    state.termFile.clear();
    state.warned.clear();
    state.current = kEnglish;
}

const std::vector<std::string>& LocalizationManager::languages() {
    static const std::vector<std::string> names = {"English", "Spanish", "Russian", "Portuguese",
                                                   "German",  "Chinese", "French"};
    return names;
}

bool LocalizationManager::IsLanguage(const std::string& name) {
    const auto& names = languages();
    return std::find(names.begin(), names.end(), name) != names.end();
}

const std::string& LocalizationManager::CurrentLanguage() { return State().current; }

bool LocalizationManager::SetCurrentLanguage(const std::string& name) {
    if (!IsLanguage(name)) {
        Log::Warning("Localization: unknown language \"" + name + "\"; the language stays " +
                     State().current);
        return false;
    }
    // Choosing the language already in use succeeds without running the listeners.
    if (State().current == name) return true;
    // Stored before the listeners run, so that they read texts in the new language.
    State().current = name;
    NotifyListeners();
    return true;
}

std::optional<std::string> LocalizationManager::MatchLocale(const std::string& locale) {
    // The names must be spelled as in languages(), since SetCurrentLanguage rejects others.
    static const std::map<std::string, std::string> byCode = {
        {"en", "English"}, {"es", "Spanish"}, {"ru", "Russian"}, {"pt", "Portuguese"},
        {"de", "German"},  {"zh", "Chinese"}, {"fr", "French"}};
    const auto it = byCode.find(LocaleLanguageCode(locale));
    if (it == byCode.end()) return std::nullopt;
    return it->second;
}

std::string LocalizationManager::LanguageFromLocale(const std::string& locale) {
    return MatchLocale(locale).value_or(kEnglish);
}

std::string LocalizationManager::LanguageFromLocales(const std::vector<std::string>& locales) {
    // For "ja", "es-ES", "en" the first matches nothing and the second gives Spanish, so "en" is
    // never examined.
    for (const std::string& locale : locales)
        if (std::optional<std::string> language = MatchLocale(locale)) return *language;
    return kEnglish;
}

std::string LocalizationManager::SetCurrentLanguageFromSystem(const std::string& locale) {
    const std::string language = LanguageFromLocale(locale);
    SetCurrentLanguage(language);
    return language;
}

std::string LocalizationManager::SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string is passed over like an unset one.
        if (value && value[0] != '\0') return value;
    }
    return "";
}

bool LocalizationManager::HasTerm(const std::string& term) { return State().terms.count(term) > 0; }

bool LocalizationManager::HasTranslation(const std::string& term, const std::string& language) {
    const auto it = State().terms.find(term);
    return it != State().terms.end() && TextIn(it->second, language) != nullptr;
}

std::string LocalizationManager::GetTranslation(const std::string& term) {
    const LocalizationState& state = State();
    const auto it = state.terms.find(term);
    if (it == state.terms.end()) {
        WarnOnce(term, "", "Localization: unknown term \"" + term + "\"");
        return term;
    }
    if (const std::string* text = TextIn(it->second, state.current)) return *text;
    // When the current language is English this repeats the failed lookup and falls through to the
    // last warning.
    if (const std::string* english = TextIn(it->second, kEnglish)) {
        WarnOnce(term, state.current,
                 "Localization: term \"" + term + "\" has no " + state.current + " text; using English");
        return *english;
    }
    WarnOnce(term, state.current,
             "Localization: term \"" + term + "\" has no " + state.current + " or English text");
    return term;
}

std::string LocalizationManager::GetTranslation(const std::string& term, const Parameters& parameters) {
    // Placeholders are also replaced in the fallback, be it the English text or the term itself.
    return ReplacePlaceholders(GetTranslation(term), parameters);
}

// One pass from left to right: a value that itself contains {braces} is not expanded again.
std::string LocalizationManager::ReplacePlaceholders(const std::string& text, const Parameters& parameters) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    // With "0" set to "X", the text "{a {0}" first yields the unknown name "a {0", so one brace is
    // copied and the search resumes after it. It then finds "0", and the result is "{a X".
    while (i < text.size()) {
        const size_t open = text.find('{', i);
        if (open == std::string::npos) break;
        const size_t close = text.find('}', open + 1);
        if (close == std::string::npos) break;
        out.append(text, i, open - i);
        const auto value = parameters.find(text.substr(open + 1, close - open - 1));
        if (value != parameters.end()) {
            out += value->second;
            i = close + 1;
        } else {
            out += '{';  // not a known placeholder: keep the brace, look again just after it
            i = open + 1;
        }
    }
    // Copies what follows the last replacement, including a brace that is never closed.
    out.append(text, i, std::string::npos);
    return out;
}

bool LocalizationManager::SetTermTranslations(const std::string& term, const Translations& translations) {
    LocalizationState& state = State();
    bool allKnown = true;
    // Creates the term if needed, even when every language given turns out to be unknown.
    Translations& entry = state.terms[term];
    for (const auto& [language, text] : translations) {
        if (!IsLanguage(language)) {
            Log::Warning("Localization: term \"" + term + "\": unknown language \"" + language +
                         "\" skipped");
            allKnown = false;
            continue;
        }
        entry[language] = text;
        // Forgets the earlier warning, so that a text missing again later is reported again.
        state.warned.erase(language + "\n" + term);
    }
    state.warned.erase("\n" + term);
    NotifyListeners();
    return allKnown;
}

int LocalizationManager::AddLanguageChangedListener(std::function<void()> listener) {
    LocalizationState& state = State();
    // Ids start at 1 and are not reused after removal; Clear leaves the counter alone, so an old
    // id can't remove a newer listener.
    const int id = state.nextListenerId++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

void LocalizationManager::RemoveLanguageChangedListener(int id) { State().listeners.erase(id); }

}  // namespace engine
