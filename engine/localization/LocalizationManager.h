#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The game's texts: translation terms in seven languages, loaded from every *.json under the
// localization folder (one file per area of the game), and the current language.
//
// File format:
//   { "terms": { "menu_play": { "English": "Play", "Spanish": "Jugar", ... }, ... } }
//
// A text is asked for by its term; a missing translation falls back to English, then to the
// term itself, with one warning per missing term and language.
class LocalizationManager {
public:
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;  // one area's texts in seven languages
    using Translations = std::map<std::string, std::string>;  // language name -> text
    using Parameters = std::map<std::string, std::string>;    // placeholder name -> value

    struct LoadResult {
        bool ok = true;
        std::string error;  // one line per problem, naming the file and the term
        int files = 0;      // files loaded
        int terms = 0;      // terms loaded
    };

    static std::string DefaultFolder();  // MORLATCH_CONTENT_DIR "/localization"

    // Replaces every term with those of the folder's files, read in path order. A file with
    // any error (not JSON, wrong shape, unknown language, a term another file already has)
    // is skipped whole; the others still load.
    static LoadResult Load(const std::string& folder = DefaultFolder());
    // Forgets every term and warning and goes back to English (listeners stay).
    static void Clear();

    // The seven languages, in the game's order: English, Spanish, Russian, Portuguese,
    // German, Chinese, French.
    static const std::vector<std::string>& languages();
    static bool IsLanguage(const std::string& name);

    static const std::string& CurrentLanguage();
    // An unknown name logs a warning and leaves the language unchanged.
    static bool SetCurrentLanguage(const std::string& name);
    // Maps a system locale ("es_ES.UTF-8", "zh-CN", "C") to one of the languages, English
    // when it is none of them.
    static std::string LanguageFromLocale(const std::string& locale);
    // The language a locale names, or nullopt when it names none of the seven ("ja_JP", "C").
    static std::optional<std::string> MatchLocale(const std::string& locale);
    // The language of the first locale that names one, English when none does: for a list of
    // preferences, most preferred first (the browser's navigator.languages: "ja", "es-ES", "en").
    static std::string LanguageFromLocales(const std::vector<std::string>& locales);
    static std::string SetCurrentLanguageFromSystem(const std::string& locale);
    // The system's message locale: LC_ALL, else LC_MESSAGES, else LANG.
    static std::string SystemLocale();

    static bool HasTerm(const std::string& term);
    // True when the term has a non-empty text of its own in that language (no fallback).
    static bool HasTranslation(const std::string& term, const std::string& language);
    static std::string GetTranslation(const std::string& term);
    // The translation with every {NAME} replaced by its value: {{"0", mapName}}.
    static std::string GetTranslation(const std::string& term, const Parameters& parameters);
    static std::string ReplacePlaceholders(const std::string& text, const Parameters& parameters);

    // Sets the given languages of a term (creating it if needed) at run time, as the remote
    // configuration does; other languages keep their text. Unknown language names are skipped
    // with a warning (returns false then).
    static bool SetTermTranslations(const std::string& term, const Translations& translations);

    // Called when the current language changes, and when texts are loaded or replaced, so that
    // every label shows its term again.
    static int AddLanguageChangedListener(std::function<void()> listener);
    static void RemoveLanguageChangedListener(int id);
};

}  // namespace engine
