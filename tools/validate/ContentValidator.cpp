/*
 * Runs the game's own content loaders over the content folder and gathers what they return or log
 * into one report. ContentValidator::Run makes a Validation and calls its steps in turn; each adds
 * its errors and ends in Checked, which also collects the log lines captured since the last step.
 * The order matters: References tests terms only after Translations has loaded them, and it skips
 * unreadable scenes and prefabs because ScenesAndPrefabs has already reported them. Finish comes
 * last, since it moves the report out of the object.
 */
#include "tools/validate/ContentValidator.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "engine/animation/AnimationLibrary.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/navigation/NavMeshFile.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/QualitySettings.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"
#include "engine/serialize/LoadContext.h"
#include "engine/serialize/PrefabLibrary.h"
#include "engine/serialize/SceneFiles.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/serialize/TypeRegistry.h"
#include "engine/ui/SpriteLibrary.h"
#include "src/core/GameLinks.h"
#include "src/core/MapNameTable.h"
#include "tools/validate/ContentReferences.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The component a carryable item's template must have on its root: the catalogue binds its record to it.
constexpr const char* kItemComponent = "PuzleItemBehaviour";
constexpr size_t kMaxLinksBytes = 64 * 1024;  // two addresses

// Looks at the link itself and not its target, so a dangling link counts as present and reaches
// the loader, which can then report it. A status error gives false.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Every *.json under `folder` that is not a folder, by path; pipes and device links are kept so that the
// loader reports them.
std::vector<fs::path> JsonFilesUnder(const std::string& folder, bool recursive) {
    std::vector<fs::path> files;
    std::error_code ec;
    const auto take = [&](const fs::directory_entry& entry) {
        std::error_code statError;
        // A failed status query returns false here, so an entry that can't be examined stays in
        // the list. Only the last extension counts, so "hall.nav.json" is taken as well.
        if (!entry.is_directory(statError) && entry.path().extension() == ".json") files.push_back(entry.path());
    };
    if (recursive) {
        // The error_code forms keep a missing or unreadable folder from throwing: the loop ends
        // and the files found so far are returned.
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            take(*it);
    } else {
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            take(*it);
    }
    // Directory iteration has no defined order; sorting keeps the order of the reported errors the
    // same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// "clips/window_jump.json" under `root` -> "window_jump"; sub-folders stay in the name.
std::string ContentName(const fs::path& file, const fs::path& root) {
    std::string relative = file.lexically_relative(root).generic_string();  // a link is named where it is
    // Cuts the 5 characters of ".json", so the caller must pass a path with that ending, as
    // JsonFilesUnder returns.
    return relative.substr(0, relative.size() - 5);
}

// Compares the type itself first and then its bases. The limit of 16 steps ends the search if base
// names form a loop, and a null type gives false.
bool IsA(const TypeInfo* type, std::string_view name) {
    for (int depth = 0; type && depth < 16; ++depth) {
        if (type->name == name) return true;
        type = type->base ? TypeRegistry::Find(*type->base) : nullptr;
    }
    return false;
}

// Whether the root object of a prefab (following a root that is itself an instance of another prefab)
// carries a component of that type or of a type derived from it.
bool RootHas(const std::string& prefab, std::string_view component, int depth = 0) {
    std::string error;
    const auto document = PrefabLibrary::Get(prefab, error);
    // A prefab that can't be read simply gives false, with the reason dropped; CheckItemTemplate
    // calls Get first so that it can report that case itself. The depth limit stops prefabs whose
    // roots refer to each other in a circle.
    if (!document || depth > 8 || !document->is_object() || !document->contains("objects")) return false;
    for (const nlohmann::json& object : (*document)["objects"]) {
        // The root is the first object without a "parent" key. The return at the end of the loop
        // body means that this object alone decides the answer.
        if (!object.is_object() || object.contains("parent")) continue;
        for (const nlohmann::json& entry : object.value("components", nlohmann::json::array()))
            if (entry.is_object() && entry.value("type", "") != "" &&
                IsA(TypeRegistry::Find(entry.value("type", "")), component))
                return true;
        // Reached only when the root's own components don't match: a root that is an instance may
        // get the component from the prefab it names.
        const auto inner = object.find("prefab");
        return inner != object.end() && inner->is_string() && RootHas(inner->get<std::string>(), component, depth + 1);
    }
    return false;
}

// Holds the state of one validation run: the report being built, the captured log and the terms
// already reported.
class Validation {
public:
    ContentValidator::Report Finish() {
        // Picks up what was logged after the last Checked call, for example by a step that
        // returned early.
        TakeLog();
        // A table read at start-up and again here reports the same line twice.
        std::set<std::string> seen;
        std::vector<std::string> unique;
        // Keeps the first of equal lines in its place, so the errors stay in the order of the
        // steps.
        for (std::string& error : report_.errors)
            if (seen.insert(error).second) unique.push_back(std::move(error));
        report_.errors = std::move(unique);
        return std::move(report_);
    }

    void Checked(const std::string& what, int count) {
        // The log is read even when count is 0, so warnings from a step that found nothing still
        // reach the report; only the count is left out.
        TakeLog();
        if (count > 0) report_.checked.emplace_back(what, count);
    }
    void Add(std::string error) { report_.errors.push_back(std::move(error)); }
    void AddAll(const std::vector<std::string>& errors) {
        report_.errors.insert(report_.errors.end(), errors.begin(), errors.end());
    }
    // Splits a message that holds several lines into one error for each, so that the total in
    // Summary counts them singly.
    void AddLines(const std::string& text) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) Add(line);
    }

    void BuildList();
    void ScenesAndPrefabs();
    void Sounds();
    void Translations();
    void Animation();
    void References();
    void RenderTables();
    void Tables();
    void Sprites();
    void Navigation();

private:
    // What the loaders logged since the last step.
    void TakeLog() {
        const auto& lines = log_.lines();
        // taken_ stays at the end of what has been read, so a later call adds only new lines.
        // Lines below warning level are passed over for good.
        for (; taken_ < lines.size(); ++taken_)
            if (lines[taken_].level >= LogLevel::Warning) report_.errors.push_back(lines[taken_].text);
    }
    void CheckTerm(const std::string& term, LoadContext& context);
    void CheckItemTemplate(const std::string& name, LoadContext& context);

    ContentValidator::Report report_;
    LogCapture log_;
    size_t taken_ = 0;
    // Stays false when there is no localization folder. CheckTerm then does nothing, as otherwise
    // each term used would be reported as unknown.
    bool translations_ = false;
    // Shared by scenes, prefabs and the map name table, so a term used in several of them is
    // checked once in the whole run.
    std::set<std::string> reportedTerms_;
};

void Validation::BuildList() {
    std::vector<SceneBuildEntry> buildList;
    std::string error;
    if (!SceneFiles::ReadBuildList(buildList, error)) Add(error);
    // Runs even after a read error, so entries that were still filled in have their files checked
    // too.
    for (const SceneBuildEntry& entry : buildList)
        if (!Exists(entry.path))
            Add(ContentFolder::Display(SceneFiles::IndexPath()) + ": scene " + std::to_string(entry.buildIndex) + " '" +
                entry.name + "': no file " + ContentFolder::Display(entry.path));
    Checked("build list entries", static_cast<int>(buildList.size()));
}

void Validation::ScenesAndPrefabs() {
    // World::current is dereferenced without a test, so the caller must have set up a world before
    // Run.
    World& world = *World::current;
    Scene& scene = world.CreateScene("validate", -1);
    world.SetActiveScene(&scene);
    LoadOptions options;
    options.validateOnly = true;
    // Done before the first load, because the scenes, the prefab loop and later References all go
    // through this library and should see the current folder.
    PrefabLibrary::Clear();
    int scenes = 0, prefabs = 0;
    for (const std::string& path : SceneFiles::AllScenePaths()) {
        ++scenes;
        AddAll(SceneLoader::LoadFile(path, scene, options).errors);
    }
    for (const std::string& prefab : PrefabLibrary::Names()) {
        ++prefabs;
        AddAll(SceneLoader::InstantiatePrefab(prefab, nullptr, options).errors);
    }
    // Both loops need the scene, so it goes only now; anything logged while unloading is still
    // collected by the Checked calls below.
    world.UnloadScene(scene);
    Checked("scenes", scenes);
    Checked("prefabs", prefabs);
}

void Validation::Sounds() {
    const std::string folder = ContentFolder::Path("sounds");
    // A content folder without this kind of data is no error: the step ends and the kind is absent
    // from the report.
    if (!Exists(folder)) return;
    SoundBank bank;
    std::vector<std::string> errors;
    bank.LoadFolder(folder, errors);
    AddAll(errors);
    // Counts the files present and not the recipes loaded, so a broken file is included in the
    // number.
    Checked("sound files", static_cast<int>(JsonFilesUnder(folder, false).size()));
}

void Validation::Translations() {
    const std::string folder = ContentFolder::Path("localization");
    if (!Exists(folder)) return;
    const LocalizationManager::LoadResult result = LocalizationManager::Load(folder);  // logs each fault
    // Set whatever the load found. After a faulty translation file, terms are still tested against
    // what could be loaded.
    translations_ = true;
    Checked("translation files", static_cast<int>(JsonFilesUnder(folder, true).size()));
    Checked("terms", result.terms);
}

void Validation::Animation() {
    AnimationLibrary::Clear();
    const struct {
        const char* folder;
        const char* what;
        bool controller;
    } kinds[] = {{"animation/clips", "animation clips", false}, {"animation/animators", "animator controllers", true}};
    // One loop serves both kinds, and the controller flag picks the library call. A missing folder
    // skips only its own kind.
    for (const auto& kind : kinds) {
        const std::string folder = ContentFolder::Path(kind.folder);
        if (!Exists(folder)) continue;
        const std::vector<fs::path> files = JsonFilesUnder(folder, true);
        for (const fs::path& file : files) {
            std::string error;
            // The library looks entries up by name, so the path is turned into one relative to the
            // folder: "doors/open.json" is asked for as "doors/open".
            const std::string name = ContentName(file, folder);
            const bool ok = kind.controller ? AnimationLibrary::Controller(name, &error) != nullptr
                                            : AnimationLibrary::Clip(name, &error) != nullptr;
            if (!ok) Add(error);
        }
        Checked(kind.what, static_cast<int>(files.size()));
    }
}

void Validation::CheckTerm(const std::string& term, LoadContext& context) {
    if (!translations_ || !reportedTerms_.insert(term).second) return;  // one report per term, at its first use
    // An unknown term gets this single error and returns, instead of being listed as missing in
    // each language as well.
    if (!LocalizationManager::HasTerm(term)) {
        context.Error("no translation term " + Log::Quote(term));
        return;
    }
    std::string missing;
    // Collects the languages first so that one error names them all; the separator is left out
    // before the first.
    for (const std::string& language : LocalizationManager::languages())
        if (!LocalizationManager::HasTranslation(term, language)) missing += (missing.empty() ? "" : ", ") + language;
    if (!missing.empty()) context.Error("the term " + Log::Quote(term) + " has no text in " + missing);
}

// Makes two tests in order: the name must load as a prefab, and then its root must carry the item
// component. The error goes to the context, which the walk has set to the place of use.
void Validation::CheckItemTemplate(const std::string& name, LoadContext& context) {
    std::string error;
    if (!PrefabLibrary::Get(name, error))
        context.Error("the item template is not a prefab: " + error);
    else if (!RootHas(name, kItemComponent))
        context.Error("the item template \"" + name + "\" has no " + kItemComponent + " on its root object");
}

void Validation::References() {
    int templates = 0, terms = 0;
    // Counts each use before checking it, so "term uses" includes repeats that CheckTerm passes
    // over. The counters are captured by reference and must outlive the walks below.
    const ContentReferences::Visitor visit = [&](ContentReferences::Kind kind, const std::string& name,
                                                 LoadContext& context) {
        if (kind == ContentReferences::Kind::ItemTemplate) {
            ++templates;
            CheckItemTemplate(name, context);
        } else {
            ++terms;
            CheckTerm(name, context);
        }
    };
    // Each document gets its own context, whose errors are copied to the report before it is
    // destroyed, so no object or field name carries over to the next file.
    auto walk = [&](const nlohmann::json& document, const std::string& file) {
        LoadContext context;
        ContentReferences::Walk(document, file, context, visit);
        AddAll(context.errors());
    };
    for (const std::string& path : SceneFiles::AllScenePaths()) {
        nlohmann::json document;
        std::string error;  // the scene check above has reported it
        if (JsonFile::Read(path, document, error, SceneLoader::kMaxFileBytes))
            walk(document, ContentFolder::Display(path));
    }
    for (const std::string& prefab : PrefabLibrary::Names()) {
        std::string error;
        // A prefab that fails here is skipped without a word, as its instantiation in
        // ScenesAndPrefabs has already given the error.
        if (const auto document = PrefabLibrary::Get(prefab, error))
            walk(*document, ContentFolder::Display(PrefabLibrary::PathOf(prefab)));
    }
    // The travel message names each map by the term of this table.
    const std::string mapNames = ContentFolder::Path("tables/map_names.json");
    nlohmann::json table;
    std::string error;
    // A table that is absent, unreadable or without a "maps" array is passed over here; Tables
    // hands the same file to its own loader later.
    if (Exists(mapNames) && JsonFile::Read(mapNames, table, error) && table.is_object() &&
        table.value("maps", nlohmann::json()).is_array()) {
        LoadContext context;
        context.SetFile(ContentFolder::Display(mapNames));
        FieldScope maps(context, "maps");
        for (size_t i = 0; i < table["maps"].size(); ++i) {
            const nlohmann::json& entry = table["maps"][i];
            if (!entry.is_object() || !entry.value("nameKey", nlohmann::json()).is_string()) continue;
            // The scopes nest, so a bad term in the fourth entry is placed at "maps", "[3]",
            // "nameKey". They end with each pass, leaving only "maps" for the next entry.
            FieldScope at(context, "[" + std::to_string(i) + "]");
            FieldScope key(context, "nameKey");
            ++terms;
            CheckTerm(entry["nameKey"].get<std::string>(), context);
        }
        AddAll(context.errors());
    }
    Checked("item templates", templates);
    Checked("term uses", terms);
}

void Validation::RenderTables() {
    int tables = 0;
    if (const std::string path = MaterialLibrary::DefaultPath(); Exists(path)) {
        // The library is a temporary that is thrown away at once; the load is done for the lines
        // it logs, which Checked collects below.
        MaterialLibrary().LoadFile(path);  // logs each bad entry
        ++tables;
    }
    if (const std::string path = QualitySettings::DefaultPath(); Exists(path)) {
        QualitySettings::LoadFile(path);
        ++tables;
    }
    Checked("render tables", tables);
}

void Validation::Tables() {
    int tables = 0;
    if (const std::string path = PhysicsLayers::DefaultPath(); Exists(path)) {
        PhysicsLayers::Load(path);  // logs what is wrong
        ++tables;
    }
    if (const std::string path = ContentFolder::Path("tables/links.json"); Exists(path)) {
        // The game's reader of this table opens whatever is there; a pipe would stop the check for good.
        std::string text, error;
        // This bounded read acts as a gate: GameLinks opens the file only if it could be read
        // within kMaxLinksBytes. The table is counted either way, since it was there to be
        // checked.
        if (!ReadTextFile(path, text, kMaxLinksBytes, error))
            Add(ContentFolder::Display(path) + ": " + error);
        else
            GameLinks::Load(path);
        ++tables;
    }
    if (const std::string path = ContentFolder::Path("tables/map_names.json"); Exists(path)) {
        MapNameTable::Load(path);
        ++tables;
    }
    Checked("tables", tables);
}

void Validation::Sprites() {
    const std::string path = ContentFolder::Path("ui/sprites.json");
    if (!Exists(path)) return;
    const SpriteLibrary::LoadResult result = SpriteLibrary::Load(path);
    // The error text may hold a fault on each line, so it is split and not added as one.
    if (!result.ok) AddLines(result.error);
    Checked("sprite tables", 1);
}

void Validation::Navigation() {
    const std::string folder = ContentFolder::Path("nav");
    if (!Exists(folder)) return;
    int meshes = 0;
    for (const fs::path& file : JsonFilesUnder(folder, false)) {
        const std::string name = file.filename().string();
        static constexpr std::string_view kSuffix = ".nav.json";
        // The size test also drops a file named just ".nav.json", which would leave an empty scene
        // name.
        if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix)) continue;  // settings.json: read with each mesh
        ++meshes;
        // Turns the mesh name back into its scene: "hall.nav.json" has 13 characters, less 9 for
        // the suffix leaves "hall", so scenes/hall.json is expected.
        const std::string scene = ContentFolder::Path("scenes/" + name.substr(0, name.size() - kSuffix.size()) + ".json");
        // Without the scene there is nothing to compare the mesh with, so the load is skipped. The
        // mesh was counted above all the same.
        if (!Exists(scene)) {
            Add(ContentFolder::Display(file.string()) + ": no scene " + ContentFolder::Display(scene) + " to belong to");
            continue;
        }
        const NavMeshLoad load = NavMeshFile::Load(file.string(), scene);
        if (!load.ok()) Add(load.error);
    }
    Checked("navigation meshes", meshes);
}

}  // namespace

// The name must match the label given to Checked exactly. 0 means either that the kind was not
// checked or that nothing of it was found, as zero counts aren't stored.
int ContentValidator::Report::Count(const std::string& what) const {
    for (const auto& [name, count] : checked)
        if (name == what) return count;
    return 0;
}

std::string ContentValidator::Report::Summary() const {
    std::string text;
    // Each entry can end in a comma because the error count always follows: 12 scenes and one
    // error give "12 scenes, 1 error".
    for (const auto& [name, count] : checked) text += std::to_string(count) + " " + name + ", ";
    return text + std::to_string(errors.size()) + (errors.size() == 1 ? " error" : " errors");
}

ContentValidator::Report ContentValidator::Run() {
    // A new object for each call, so counts, captured lines and reported terms start empty.
    Validation validation;
    validation.BuildList();
    validation.ScenesAndPrefabs();
    validation.Sounds();
    validation.Translations();
    validation.Animation();
    validation.References();
    validation.RenderTables();
    validation.Tables();
    validation.Sprites();
    validation.Navigation();
    return validation.Finish();
}

}  // namespace engine
