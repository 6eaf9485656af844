#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace engine {

// The player's preference store: typed key-value pairs (int, float, string) kept in
// <folder>/prefs.json. Every change is written through at once, atomically (temporary file,
// fsync, rename), so a crash at any moment leaves either the old or the new file, never a
// torn one. Without Open the store lives in memory only, which is what unit tests of other
// modules want.
//
// A value keeps the type it was stored with: GetInt of a float key returns the default.
// A file that cannot be read or parsed is moved aside (prefs.json.corrupt-N) and the store
// starts empty; a single unusable entry of a good file is dropped on its own. So is a file that is
// no regular file, is over kMaxFileBytes or nests deeper than kMaxNesting: preferences are a flat
// list of short values, and anything else is damage. A change that would take the store over the
// cap is refused, so what is saved can always be read back.
class Prefs {
public:
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    static constexpr int kMaxNesting = 16;

    // Uses `folder` (created if needed) as the user data folder and loads its prefs.json.
    // Returns false when the folder cannot be created; the store then stays in memory.
    static bool Open(const std::string& folder);
    // Back to the in-memory store, with no keys. Nothing is written.
    static void Close();
    static bool IsOpen();
    // The file in use, or "" in memory.
    static std::string FilePath();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);  // NaN and infinities are refused
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the whole store now (Set and Delete already do); true on success or in memory.
    static bool Save();

    // Called after every successful write, so the browser build can sync its storage.
    static void SetPersistHook(std::function<void()> hook);
};

}  // namespace engine
