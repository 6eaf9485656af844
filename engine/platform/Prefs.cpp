/*
 * Keeps typed preferences in memory and mirrors them to a JSON file in the folder given to Open.
 * The file is read once, on opening; after that reads come from the map, and an accepted change
 * rewrites the whole file through a temporary that is renamed over it. A file that cannot be read
 * as preferences is moved aside, and if that fails, saving stays off until the store is closed or
 * opened again. With no folder open the same calls work in memory only. All state sits in one
 * object without a lock, so calls must not overlap between threads.
 */
#include "engine/platform/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/serialize/JsonFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

constexpr const char* kFileName = "prefs.json";
constexpr const char* kTempInfix = ".tmp-";

struct PrefsState {
    std::map<std::string, Value> values;
    std::string path;              // "" while in memory
    bool writable = true;          // false when a bad file could not be moved out of the way
    bool lastWriteFailed = false;  // report a failing disk once, not on every change
    // Called after each successful write to disk. Close leaves it installed.
    std::function<void()> persistHook;
};

PrefsState& PrefsStore() {
    static PrefsState state;
    return state;
}

// Describes the latest failure, so it has to be called before another system call can change
// errno.
std::string Errno() { return std::strerror(errno); }

// ---- reading ----

// A bad file is never overwritten: it goes to the first free prefs.json.corrupt-N.
void MoveAside(const std::string& path, const std::string& reason) {
    PrefsState& state = PrefsStore();
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        // symlink_status does not follow links, so even a dangling link counts as taken. With
        // corrupt-1 and corrupt-2 present, the file becomes corrupt-3.
        if (!fs::exists(fs::symlink_status(aside, ec))) break;
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        Log::Error("Prefs: " + path + ": " + reason + "; it could not be moved aside (" + Errno() +
                   "), preferences will not be saved");
        // From here on Persist returns false without touching the path, so the unreadable file
        // stays as it is.
        state.writable = false;
        return;
    }
    Log::Warning("Prefs: " + path + ": " + reason + "; starting with no preferences, the old file is kept as " +
                 aside);
}

// Takes one entry of a well-formed file; false when its value is of no supported type.
bool ReadEntry(const json& value, Value& out) {
    // The JSON library's parser stores negative integers as signed and the others as unsigned, so
    // both cases check the range before narrowing: 3000000000 is dropped, not wrapped.
    switch (value.type()) {
        case json::value_t::number_integer: {
            const auto n = value.get<long long>();
            if (n < INT_MIN || n > INT_MAX) return false;
            out = static_cast<int>(n);
            return true;
        }
        case json::value_t::number_unsigned: {
            const auto n = value.get<unsigned long long>();
            if (n > static_cast<unsigned long long>(INT_MAX)) return false;
            out = static_cast<int>(n);
            return true;
        }
        case json::value_t::number_float: {
            const float f = static_cast<float>(value.get<double>());
            // A number such as 1e300 is too large for a float and becomes infinite, so the entry
            // is dropped.
            if (!std::isfinite(f)) return false;
            out = f;
            return true;
        }
        case json::value_t::string:
            out = value.get<std::string>();
            return true;
        default:
            return false;
    }
}

void LoadFile(const std::string& path) {
    PrefsState& state = PrefsStore();
    std::error_code ec;
    // The link itself is checked, not its target, so a dangling link is not taken for a first run.
    if (!fs::exists(fs::symlink_status(path, ec))) return;  // first run

    std::string text, error;
    json root;
    // Store applies the same byte limit to what it writes, so an accepted change cannot make the
    // file too large to read here.
    if (!ReadTextFile(path, text, Prefs::kMaxFileBytes, error) ||
        !JsonFile::Parse(text, root, error, Prefs::kMaxNesting))
        return MoveAside(path, error);
    if (!root.is_object()) return MoveAside(path, "not a JSON object of preferences");

    // A bad entry costs only itself. It also disappears from the file at the next write, which is
    // made from the map alone.
    for (const auto& [key, value] : root.items()) {
        Value entry;
        if (ReadEntry(value, entry))
            state.values[key] = std::move(entry);
        else
            Log::Warning("Prefs: dropped key " + Log::Quote(key) + " of " + path + ": unsupported value " +
                         Log::Quote(value.dump(-1, ' ', false, json::error_handler_t::replace)));
    }
}

// Leftovers of a write that was cut short by a crash.
void RemoveStaleTemporaries(const std::string& folder) {
    const std::string prefix = std::string(kFileName) + kTempInfix;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // rfind with position 0 compares only the start of the name: `prefs.json.tmp-Ab12Cd`
        // matches, while `prefs.json` and `prefs.json.corrupt-1` do not.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove(entry.path(), ec);
    }
}

// ---- writing ----

// The shortest decimal that reads back as the same float, so the file shows 0.5, not 0.5000000001.
double ShortestDecimal(float f) {
    char text[32];
    // The float 0.1 widens to 0.10000000149..., but its six-digit text "0.1" already reads back as
    // the same float, so the double 0.1 is used. Nine significant digits identify any finite
    // float, so the loop finds a match for those.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(f));
        const double d = std::strtod(text, nullptr);
        if (static_cast<float>(d) == f) return d;
    }
    return static_cast<double>(f);
}

std::string Serialize() {
    // Starting from an object makes an empty store come out as {}. A default json value would be
    // written as null, which LoadFile rejects.
    json root = json::object();
    for (const auto& [key, value] : PrefsStore().values) {
        if (const int* i = std::get_if<int>(&value))
            root[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            root[key] = ShortestDecimal(*f);
        else
            root[key] = std::get<std::string>(value);
    }
    // Invalid UTF-8 in a key or a value is replaced rather than thrown.
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write may take only part of the text, so the loop continues from `done`. Zero bytes
        // counts as failure, or the loop could spin forever.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename is what makes the new file visible; syncing the folder makes the rename durable.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // The new file is already in place by now, so a failure to sync the folder is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// `error` doubles as the failure flag, so the caller must pass it in empty. On failure the old
// file is left as it was and the temporary is unlinked.
bool ReplaceFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    // The temporary sits beside the target because a rename cannot cross file systems. mkstemp
    // fills in the X's within `temp`, which then holds the real name.
    std::string temp = path + kTempInfix + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot create a temporary file (" + Errno() + ")";
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // empty or partial file.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!written) error = "cannot write (" + Errno() + ")";
    // The descriptor is closed in either case, but an earlier write error is not replaced by one
    // from close.
    if (::close(fd) != 0 && written) error = "cannot close (" + Errno() + ")";
    if (!error.empty() || std::rename(temp.c_str(), path.c_str()) != 0) {
        if (error.empty()) error = "cannot replace the file (" + Errno() + ")";
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(fs::path(path).parent_path().string());
    return true;
}

bool Persist(const std::string& text) {
    PrefsState& state = PrefsStore();
    // Memory-only operation counts as success, so Save returns true with no folder open.
    if (state.path.empty()) return true;
    if (!state.writable) return false;
    std::string error;
    if (!ReplaceFileAtomically(state.path, text, error)) {
        if (!state.lastWriteFailed) Log::Error("Prefs: could not save " + state.path + ": " + error);
        state.lastWriteFailed = true;
        return false;
    }
    state.lastWriteFailed = false;
    if (state.persistHook) state.persistHook();
    return true;
}

bool Persist() { return Persist(Serialize()); }

// A store the next start could not read back (over the file cap) would be lost whole, so the change
// that would make it so is refused and everything already stored stays.
template <typename T>
void Store(const std::string& key, T value) {
    auto& values = PrefsStore().values;
    std::optional<Value> previous;
    if (const auto it = values.find(key); it != values.end()) {
        // get_if gives null when the old value has another type, so storing the int 1 over the
        // float 1.0 counts as a change.
        const T* old = std::get_if<T>(&it->second);
        if (old && *old == value) return;  // sliders set the same value many times; skip the disk
        // Kept for the rollback below. The emptied slot is filled again by the next assignment.
        previous = std::move(it->second);
    }
    values[key] = std::move(value);
    const std::string text = Serialize();
    // The size is known only once the whole map is serialised, so the new value goes in first and
    // is taken out again if the text is too long: an old value returns, a new key is erased.
    if (text.size() > Prefs::kMaxFileBytes) {
        if (previous)
            values[key] = std::move(*previous);
        else
            values.erase(key);
        Log::Warning("Prefs: refused to store " + Log::Quote(key) + ": the preferences would take " +
                     std::to_string(text.size()) + " bytes, the limit is " + std::to_string(Prefs::kMaxFileBytes));
        return;
    }
    // Reuses the text made for the size check. If the write fails, the new value stays in memory
    // and goes out with the next write that succeeds.
    Persist(text);
}

template <typename T>
T Fetch(const std::string& key, const T& defaultValue) {
    const auto& values = PrefsStore().values;
    const auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    // A value of another type counts as missing: GetInt on a key stored as a float returns the
    // default.
    return value ? *value : defaultValue;
}

}  // namespace

bool Prefs::Open(const std::string& folder) {
    // Starts from an empty store and fresh flags, so values from a folder opened earlier do not
    // end up in this one.
    Close();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        Log::Error("Prefs: cannot create the data folder " + folder + ": " + ec.message() +
                   "; preferences stay in memory");
        // The path is still empty here, so IsOpen is false and later changes live in memory.
        return false;
    }
    PrefsState& state = PrefsStore();
    state.path = (fs::path(folder) / kFileName).string();
    RemoveStaleTemporaries(folder);
    LoadFile(state.path);
    return true;
}

// Writes nothing itself. Changes went to Persist when they were made, so one whose write failed is
// lost here unless Save succeeds first.
void Prefs::Close() {
    PrefsState& state = PrefsStore();
    state.values.clear();
    state.path.clear();
    state.writable = true;
    state.lastWriteFailed = false;
}

bool Prefs::IsOpen() { return !PrefsStore().path.empty(); }
std::string Prefs::FilePath() { return PrefsStore().path; }

int Prefs::GetInt(const std::string& key, int defaultValue) { return Fetch<int>(key, defaultValue); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return Fetch<float>(key, defaultValue); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Fetch<std::string>(key, defaultValue);
}

void Prefs::SetInt(const std::string& key, int value) { Store<int>(key, value); }

void Prefs::SetFloat(const std::string& key, float value) {
    // JSON has no NaN or infinity: they would be written as null, which ReadEntry drops at the
    // next start.
    if (!std::isfinite(value)) {
        Log::Warning("Prefs: refused to store a non-finite value under " + Log::Quote(key));
        return;
    }
    Store<float>(key, value);
}

void Prefs::SetString(const std::string& key, const std::string& value) { Store<std::string>(key, value); }

bool Prefs::HasKey(const std::string& key) { return PrefsStore().values.count(key) > 0; }

void Prefs::DeleteKey(const std::string& key) {
    // Deleting a key that does not exist leaves the disk alone.
    if (PrefsStore().values.erase(key) > 0) Persist();
}

void Prefs::DeleteAll() {
    PrefsStore().values.clear();
    Persist();
}

// Writes even when nothing has changed, which makes it a way to retry after a failed write.
bool Prefs::Save() { return Persist(); }

void Prefs::SetPersistHook(std::function<void()> hook) { PrefsStore().persistHook = std::move(hook); }

}  // namespace engine
