// A seeded mutation loop over real scene and prefab files: whatever the bytes, the loader reports and
// cleans up, never crashes, and never leaves a half-built scene. Raise MORLATCH_FUZZ_ITERATIONS to
// search longer; a failure names the seed and the iteration to replay.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SerializeFixture.h"
#include "engine/core/Random.h"
#include "engine/serialize/JsonFile.h"
#include "engine/serialize/SceneFiles.h"

namespace engine::test {
namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;

// Each of the three tests reseeds from this value plus 0, 1 or 2, so any of them can be run alone
// and still draw the same sequence. The state is not reset per iteration: replaying iteration 40
// means running 0 to 39 first, over the same set of files.
constexpr uint64_t kSeed = 20261223;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string rather than an error.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A missing or unreadable folder gives no exception: the walk stops at the first error and returns
// what it has found so far.
std::vector<fs::path> JsonFilesUnder(const fs::path& root) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified. Sorting makes a random index mean the same file on each run,
    // which replay by seed depends on.
    std::sort(files.begin(), files.end());
    return files;
}

// Removes a scratch folder however the test ends (an ASSERT returns early).
struct ScratchFolder {
    fs::path path;
    // Clears leftovers of an earlier run but does not create the folder; the tests do that by
    // copying into it or with create_directories.
    explicit ScratchFolder(fs::path where) : path(std::move(where)) { fs::remove_all(path); }
    ~ScratchFolder() {
        // The error_code overload is used because an exception leaving a destructor would end the
        // whole test process.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Callers use the result as an index, so they rely on it lying in 0 to count - 1.
int Pick(int count) { return Random::Range(0, count); }

// Byte-level damage: what a bad merge, a truncated download or a typo does to a file.
std::string MutateText(std::string text) {
    // Beside stray punctuation, these include numbers past the usual limits (1e309 overflows a
    // double, 18446744073709551616 is one more than a uint64_t holds), a lone surrogate escape and
    // a byte that never occurs in valid UTF-8.
    static const char* const kTokens[] = {"{",
                                          "}",
                                          "[",
                                          "]",
                                          ",",
                                          ":",
                                          "\"",
                                          "null",
                                          "true",
                                          "1e309",
                                          "-0",
                                          "18446744073709551616",
                                          "\"@\"",
                                          "\"@a/Door\"",
                                          "\"\\u0000\"",
                                          "\"\\ud800\"",
                                          "\"prefab\": \"Door\"",
                                          "\"parent\": \"a1\"",
                                          "\xff"};
    const int edits = 1 + Pick(4);
    // Runs one to four edits, but stops once the text is empty, because there would be no byte
    // left to pick.
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const size_t at = static_cast<size_t>(Pick(static_cast<int>(text.size())));
        switch (Pick(5)) {
            case 0:
                text[at] = static_cast<char>(Random::Range(0, 256));
                break;
            case 1:
                // erase clamps the length at the end of the text, so a cut near the end just
                // removes what is left.
                text.erase(at, static_cast<size_t>(1 + Pick(16)));
                break;
            case 2:
                text.insert(at, kTokens[Pick(static_cast<int>(std::size(kTokens)))]);
                break;
            case 3:
                // Repeats a short run in place: with "abcdef", at = 2 and length 3, "cde" is
                // inserted before itself and gives "abcdecdef".
                text.insert(at, text.substr(at, static_cast<size_t>(1 + Pick(32))));
                break;
            case 4:
                // at is below the size, so this drops at least one byte; at = 0 empties the text
                // and ends the loop.
                text.resize(at);
                break;
        }
    }
    return text;
}

// A value of any shape, sometimes one that looks almost right to the loader.
Json RandomValue(int depth = 0) {
    static const char* const kStrings[] = {"",           "@",       "@a1",     "@a1/Recorder", "@hinge/Hinge",
                                           "@door/Door", "@nobody", "Door",    "Hinge",        "Everything",
                                           "Recorder",   "Angry",   "#FF00FF", "CycleA",       "../x",
                                           "a.b",        "Player"};
    // Cases 6 and 7 are the ones that recurse. From depth 4 on only 0 to 5 can be drawn, so the
    // nesting is bounded and the recursion ends.
    switch (Pick(depth > 3 ? 6 : 8)) {
        case 0:
            return nullptr;
        case 1:
            return Pick(2) == 1;
        case 2:
            return Random::Range(-1000, 1000);
        case 3:
            // Both are valid doubles outside the range of a float: 1e300 is too large and -1e-300
            // too close to zero.
            return Pick(2) ? 1e300 : -1e-300;
        case 4:
            return kStrings[Pick(static_cast<int>(std::size(kStrings)))];
        case 5:
            return Json::array();
        case 6: {
            Json list = Json::array();
            for (int i = Pick(4); i > 0; --i) list.push_back(RandomValue(depth + 1));
            return list;
        }
        default: {
            Json object = Json::object();
            static const char* const kKeys[] = {"type",       "id",      "parent",   "prefab", "overrides",
                                                "components", "name",    "position", "label",  "hinge",
                                                "door",       "stats",   "curve",    "mood",   "target",
                                                "targets",    "enabled", "active",   "layer",  "shape"};
            // Up to three assignments. A key drawn twice overwrites its earlier value, so the
            // object may end up with fewer entries than draws.
            for (int i = Pick(4); i > 0; --i)
                object[kKeys[Pick(static_cast<int>(std::size(kKeys)))]] = RandomValue(depth + 1);
            return object;
        }
    }
}

// Every node of a document, to pick one to damage.
void CollectNodes(Json& node, std::vector<Json*>& out) {
    // The node goes in before its children, so the list holds at least the root. The pointers lead
    // into the document itself and are valid only until it is next changed.
    out.push_back(&node);
    if (node.is_structured())
        for (auto& child : node) CollectNodes(child, out);
}

// Structural damage: a value replaced by another shape, a key dropped, an object copied (duplicate ids).
Json MutateStructure(Json document) {
    const int edits = 1 + Pick(3);
    for (int e = 0; e < edits; ++e) {
        // Collected anew for each edit, since the previous one may have destroyed or moved nodes
        // that the old pointers led to.
        std::vector<Json*> nodes;
        CollectNodes(document, nodes);
        // The root can be picked too, so the whole document may turn into a number, a string or
        // null.
        Json& node = *nodes[static_cast<size_t>(Pick(static_cast<int>(nodes.size())))];
        switch (Pick(4)) {
            case 0:
                node = RandomValue();
                break;
            case 1:
                // This case and the two below do nothing when the picked node has the wrong shape,
                // so a document can come through unchanged.
                if (node.is_object() && !node.empty()) {
                    auto it = node.begin();
                    // JSON object iterators do not support an offset with +, so std::advance steps
                    // to the chosen entry.
                    std::advance(it, Pick(static_cast<int>(node.size())));
                    node.erase(it);
                }
                break;
            case 2:
                if (node.is_array() && !node.empty())
                    node.push_back(node[static_cast<size_t>(Pick(static_cast<int>(node.size())))]);
                break;
            case 3:
                // Sets the key whether or not it was there, so objects that had no parent or
                // prefab can gain one of any shape.
                if (node.is_object()) node[Pick(2) ? "parent" : "prefab"] = RandomValue();
                break;
        }
    }
    return document;
}

// The first two tests share Check, which gives each document its own scene and unloads it
// afterwards. An ASSERT inside Check only leaves Check, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop the test as well.
class LoaderFuzzTest : public SerializeTest {
protected:
    // Loads one document and checks the loader's promises; returns false (with a message) if broken.
    void Check(const Json& document, const std::string& what) {
        // Drops events of the previous iteration; otherwise the check that a failed load woke
        // nothing would see them.
        Events().clear();
        Scene& scene = world_->CreateScene("fuzz", -1);
        world_->SetActiveScene(&scene);
        // Counted after the scene exists and before the load, so a difference comes from the
        // loader.
        const size_t before = LiveObjects();
        const LoadResult result = SceneLoader::LoadDocument(document, "fuzz.json", scene);
        // A mutated document may still be valid, so success is accepted as it is. Only a refusal
        // has extra rules: a message, no objects and no lifecycle events.
        if (!result.ok) {
            ASSERT_FALSE(result.errors.empty()) << what << ": failed without a message";
            ASSERT_EQ(LiveObjects(), before) << what << ": a failed load left objects behind";
            ASSERT_TRUE(Events().empty()) << what << ": a failed load woke something";
        }
        // Unloading follows both outcomes, and the count must return to the baseline after a
        // successful load too.
        world_->UnloadScene(scene);
        ASSERT_EQ(LiveObjects(), before) << what;
    }

    static int Iterations() {
        const char* text = std::getenv("MORLATCH_FUZZ_ITERATIONS");
        // atoi gives 0 for text that is not a number, so an unset, malformed, zero or negative
        // setting falls back to 1500.
        const int n = text ? std::atoi(text) : 0;
        return n > 0 ? n : 1500;
    }

    // The fixtures folder is walked whole, so the build list index is in the corpus along with
    // scenes and prefabs. MORLATCH_CONTENT_DIR is a compile-time macro here; the tests below set
    // an environment variable of the same name.
    std::vector<std::string> Corpus() const {
        std::vector<std::string> texts;
        for (const fs::path& root : {fs::path(FixturesFolder()), fs::path(MORLATCH_CONTENT_DIR) / "scenes",
                                     fs::path(MORLATCH_CONTENT_DIR) / "prefabs"})
            for (const fs::path& file : JsonFilesUnder(root)) texts.push_back(ReadText(file));
        return texts;
    }
};

TEST_F(LoaderFuzzTest, MutatedDocumentsNeverCrashTheLoader) {
    const std::vector<std::string> corpus = Corpus();
    ASSERT_GT(corpus.size(), 5u);
    Random::InitState(kSeed);
    // parsed counts documents that reached Check, loaded those whose Check finished, including
    // loads that were properly refused. With 1500 iterations, more than 375 must get past the
    // parser.
    int parsed = 0, loaded = 0;
    for (int i = 0; i < Iterations(); ++i) {
        const std::string& original = corpus[static_cast<size_t>(Pick(static_cast<int>(corpus.size())))];
        const std::string what = "seed " + std::to_string(kSeed) + " iteration " + std::to_string(i);
        Json document;
        std::string error;
        if (Pick(2) == 0) {
            // Refusal by the parser is a fine outcome for damaged text, as long as it gives a
            // reason.
            if (!JsonFile::Parse(MutateText(original), document, error)) {
                ASSERT_FALSE(error.empty()) << what;
                continue;
            }
        } else {
            // A file that does not parse undamaged has no structure to mutate, so it is skipped
            // and not counted.
            if (!JsonFile::Parse(original, document, error)) continue;
            document = MutateStructure(std::move(document));
        }
        ++parsed;
        ASSERT_NO_FATAL_FAILURE(Check(document, what));
        ++loaded;
    }
    // The loop must really reach the loader, not stop at the parser.
    EXPECT_GT(parsed, Iterations() / 4);
    EXPECT_EQ(loaded, parsed);
}

// Damaged prefab files under an intact scene: expansion, overrides and nesting meet broken prefabs.
TEST_F(LoaderFuzzTest, MutatedPrefabsNeverCrashTheLoader) {
    // The process id keeps test processes running side by side out of each other's folder.
    const ScratchFolder scratch(fs::temp_directory_path() / ("morlatch-fuzz-" + std::to_string(::getpid())));
    const fs::path& folder = scratch.path;
    fs::copy(FixturesFolder() + "/serialize", folder, fs::copy_options::recursive);
    setenv("MORLATCH_CONTENT_DIR", folder.c_str(), 1);
    const std::vector<fs::path> prefabs = JsonFilesUnder(folder / "prefabs");
    std::vector<std::string> originals;
    for (const fs::path& prefab : prefabs) originals.push_back(ReadText(prefab));
    Json scene;
    std::string error;
    ASSERT_TRUE(JsonFile::Parse(ReadText(folder / "scenes" / "Doors.json"), scene, error)) << error;

    Random::InitState(kSeed + 1);
    // A third of the main loop, 500 by default, and at least one: a setting of 2 would otherwise
    // divide down to zero.
    const int iterations = std::max(1, Iterations() / 3);
    for (int i = 0; i < iterations; ++i) {
        const size_t victim = static_cast<size_t>(Pick(static_cast<int>(prefabs.size())));
        std::string damaged;
        Json document;
        // An original that does not parse falls through to byte damage, so each iteration has
        // something to write.
        if (Pick(2) == 0 && JsonFile::Parse(originals[victim], document, error))
            damaged = MutateStructure(std::move(document)).dump();
        else
            damaged = MutateText(originals[victim]);
        // The temporary stream closes at the end of this statement, so the damaged bytes are in
        // the file before the load below reads it.
        std::ofstream(prefabs[victim], std::ios::binary | std::ios::trunc) << damaged;
        // Prefabs kept from an earlier iteration would hide the damage just written.
        PrefabLibrary::Clear();
        ASSERT_NO_FATAL_FAILURE(
            Check(scene, "prefab seed " + std::to_string(kSeed + 1) + " iteration " + std::to_string(i)));
        // Puts the original back so that only one prefab is damaged at a time and a failure points
        // to a single file.
        std::ofstream(prefabs[victim], std::ios::binary | std::ios::trunc) << originals[victim];
    }
}

// The build list read from damaged index files: refused with a message, or a consistent list.
TEST_F(LoaderFuzzTest, MutatedBuildListsAreRefusedOrConsistent) {
    const ScratchFolder scratch(fs::temp_directory_path() / ("morlatch-fuzz-index-" + std::to_string(::getpid())));
    const fs::path& folder = scratch.path;
    fs::create_directories(folder / "scenes");
    setenv("MORLATCH_CONTENT_DIR", folder.c_str(), 1);
    const std::string original = ReadText(fs::path(FixturesFolder()) / "serialize" / "scenes" / "index.json");
    Random::InitState(kSeed + 2);
    for (int i = 0; i < std::max(1, Iterations() / 3); ++i) {
        std::string damaged;
        Json document;
        std::string error;
        if (Pick(2) == 0 && JsonFile::Parse(original, document, error))
            damaged = MutateStructure(std::move(document)).dump();
        else
            damaged = MutateText(original);
        std::ofstream(folder / "scenes" / "index.json", std::ios::binary | std::ios::trunc) << damaged;
        std::vector<SceneBuildEntry> list;
        // The Parse call above may have left text here, which would make a refusal without a
        // message look explained.
        error.clear();
        if (!SceneFiles::ReadBuildList(list, error)) {
            EXPECT_FALSE(error.empty()) << "iteration " << i;
            continue;
        }
        // An accepted list may be empty. Otherwise each entry's buildIndex must equal its
        // position: 0, 1, 2 and so on.
        for (size_t k = 0; k < list.size(); ++k) {
            EXPECT_EQ(list[k].buildIndex, static_cast<int>(k)) << "iteration " << i;
            EXPECT_FALSE(list[k].path.empty()) << "iteration " << i;
        }
    }
}

}  // namespace
}  // namespace engine::test
