// Every way scene data can be wrong is reported with file, object and field, and leaves nothing behind.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "SerializeFixture.h"

namespace engine::test {
namespace {

class LoadErrorsTest : public SerializeTest {};

// One faulty scene and the report it must cause. The test puts a valid object in front, so the
// first object of a row is the second in the file.
struct ErrorCase {
    const char* what;
    // Spliced into the list as it stands, so a row can hold several objects separated by commas,
    // as the duplicate id and parent cycle rows do.
    const char* objects;  // the objects after the witness, as JSON list items
    // Matched as a substring, so a row may pin the whole report or just its telling part, as the
    // cycle rows do.
    const char* message;  // must appear in one of the errors
};

// The messages also fix how a place is written. List elements count from 0, so the bad value in
// [1, true] is numbers[1], while an object without an id is named by its position from 1: '#2',
// after the witness. An object inside a prefab instance is the instance's id, a dot and its own
// id, as in 'o.hinge'.
const ErrorCase kCases[] = {
    {"unknown component type", R"({"id": "o", "components": [{"type": "Nope"}]})",
     "test.json: object 'o': unknown component type \"Nope\""},
    {"unknown field", R"({"id": "o", "components": [{"type": "Door", "hinges": 1}]})",
     "test.json: object 'o', field 'Door.hinges': unknown field"},
    {"wrong value type", R"({"id": "o", "components": [{"type": "Door", "angle": "wide"}]})",
     "test.json: object 'o', field 'Door.angle': expected a number"},
    {"wrong type in a list", R"({"id": "o", "components": [{"type": "Everything", "numbers": [1, true]}]})",
     "test.json: object 'o', field 'Everything.numbers[1]': expected an integer"},
    {"wrong type in a record",
     R"({"id": "o", "components": [{"type": "Everything", "stats": [{"value": "x"}]}]})",
     "test.json: object 'o', field 'Everything.stats[0].value': expected an integer"},
    {"unknown field of a record",
     R"({"id": "o", "components": [{"type": "Everything", "best": {"score": 1}}]})",
     "test.json: object 'o', field 'Everything.best.score': unknown field of Stat"},
    {"unknown enum name", R"({"id": "o", "components": [{"type": "Everything", "mood": "Happy"}]})",
     "test.json: object 'o', field 'Everything.mood': unknown Mood value \"Happy\""},
    {"dangling reference", R"({"id": "o", "components": [{"type": "Door", "hinge": "@nobody/Hinge"}]})",
     "test.json: object 'o', field 'Door.hinge': reference \"@nobody/Hinge\": dangling reference: no object "
     "with id 'nobody'"},
    {"reference to a missing component", R"({"id": "o", "components": [{"type": "Door", "hinge": "@o"}]})",
     "test.json: object 'o', field 'Door.hinge': reference \"@o\": object 'o' has no Hinge"},
    {"malformed reference", R"({"id": "o", "components": [{"type": "Door", "hinge": "o"}]})",
     "test.json: object 'o', field 'Door.hinge': a reference is written \"@id\" or \"@id/Type\""},
    {"duplicate id", R"({"id": "o"}, {"id": "o"})", "test.json: object 'o': duplicate id 'o'"},
    {"missing id", R"({"name": "nameless"})",
     "test.json: object '#2', field 'id': every object needs an \"id\""},
    {"unknown object key", R"({"id": "o", "colour": 1})",
     "test.json: object 'o', field 'colour': unknown key"},
    {"missing parent", R"({"id": "o", "parent": "ghost"})",
     "test.json: object 'o', field 'parent': no object with id 'ghost' in this file"},
    {"parent cycle", R"({"id": "p", "parent": "q"}, {"id": "q", "parent": "p"})", "the parents form a cycle"},
    {"unknown layer", R"({"id": "o", "layer": "Nowhere"})",
     "test.json: object 'o', field 'layer': unknown layer \"Nowhere\""},
    {"bad vector", R"({"id": "o", "position": [1, 2]})", "test.json: object 'o', field 'position'"},
    {"bad active", R"({"id": "o", "active": "yes"})",
     "test.json: object 'o', field 'active': expected true or false"},
    {"unknown prefab", R"({"id": "o", "prefab": "Nope"})",
     "test.json: object 'o', field 'prefab': prefab \"Nope\""},
    {"prefab cycle", R"({"id": "o", "prefab": "CycleA"})", "prefab cycle: CycleA -> CycleB -> CycleA"},
    {"override of a missing prefab object", R"({"id": "o", "prefab": "Door", "overrides": {"nothing": {}}})",
     "test.json: object 'o', field 'overrides.nothing': prefab \"Door\" has no object 'nothing'"},
    {"error inside a prefab override", R"({"id": "o", "prefab": "Door",
       "overrides": {"hinge": {"components": [{"type": "Hinge", "stiffness": "soft"}]}}})",
     "test.json: object 'o.hinge', field 'Hinge.stiffness': expected a number"},
    {"dangling reference inside a prefab",
     R"({"id": "o", "prefab": "Door", "components": [{"type": "Door", "hinge": "@elsewhere/Hinge"}]})",
     "test.json: object 'o', field 'Door.hinge': reference \"@elsewhere/Hinge\": dangling reference: no "
     "object with id 'elsewhere'"},
};

// Puts each row's objects behind a valid witness and loads the result as one file. The witness has
// no fault of its own, so if it survives or wakes, the loader has kept or started part of a scene
// it should have rejected whole.
TEST_F(LoadErrorsTest, EachFaultIsNamedAndNothingIsLeftBehind) {
    for (const ErrorCase& c : kCases) {
        // Drops what an earlier row may have recorded, so that the check for an empty list below
        // speaks for this row alone.
        Events().clear();
        // For the missing id row this gives {"objects": [{witness}, {"name": "nameless"}]}.
        const std::string text =
            std::string(
                R"({"objects": [{"id": "witness", "components": [{"type": "Recorder", "label": "w"}]}, )") +
            c.objects + "]}";
        const LoadResult result = LoadText(text);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(result.objects.empty()) << c.what;
        // The errors are searched as one text, so a row passes wherever its message stands among
        // them and whatever else is reported.
        const std::string errors = Joined(result.errors);
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << "\n" << errors;
        EXPECT_EQ(LiveObjects(), 0u) << c.what;
        EXPECT_TRUE(Events().empty()) << c.what << ": something woke in a failed load";
    }
}

// Faults found before any single object can be blamed: a file that is absent, cut short, of the
// wrong shape or nested too deeply. These go through LoadFile with real files, because the path is
// part of the report.
TEST_F(LoadErrorsTest, FileLevelFaults) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("morlatch-serialize-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Creates the file and returns its full path, so a row of the table can do both in its
    // initializer. The stream is a temporary that closes at the end of its statement, so the text
    // is written out before the path is returned. The text is used only during the call, which
    // lets the deep.json row pass c_str() of a temporary string.
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    };
    struct Case {
        // An owning string, since the paths come from temporaries that are gone once the table is
        // built.
        std::string path;
        const char* message;
    } cases[] = {
        {(folder / "missing.json").string(), "missing.json: cannot read the file"},
        {write("truncated.json", "{\"objects\": [\n  {\"id\": \"a\"},\n  {\"id\": "),
         "truncated.json: line 3, column"},
        {write("list.json", "[1, 2]"), "list.json: expected a file {\"objects\": [...]}"},
        {write("noobjects.json", "{\"things\": []}"),
         "noobjects.json, field 'objects': expected a list of objects"},
        {write("deep.json", (std::string(100, '[') + std::string(100, ']')).c_str()),
         "nested more than 64 levels"},
    };
    for (const Case& c : cases) {
        // LoadFile fills a scene the caller supplies, so each file gets a fresh one, and nothing a
        // failed load might leave there can affect the next.
        Scene& scene = world_->CreateScene("file", -1);
        const LoadResult result = SceneLoader::LoadFile(c.path, scene);
        EXPECT_FALSE(result.ok) << c.path;
        const std::string errors = Joined(result.errors);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        // The reference to the scene must not be used after this. The result is checked before it.
        world_->UnloadScene(scene);
    }
    // Reached even when a row fails, because the checks above are EXPECTs, which do not leave the
    // test.
    fs::remove_all(folder);
}

// Validation builds and binds everything, reports the same, and leaves nothing even when all is well.
TEST_F(LoadErrorsTest, ValidationLeavesNothingAndWakesNothing) {
    LoadOptions validate;
    validate.validateOnly = true;
    // The Recorder would show in the events if it woke, so the good scene can prove that a
    // validated load ends before that point.
    const LoadResult good = LoadText(
        R"({"objects": [{"id": "a", "components": [{"type": "Recorder", "label": "a"}]}]})", validate);
    EXPECT_TRUE(good.ok) << Joined(good.errors);
    // Zero although the load succeeded: with validateOnly, ok means that the data is sound, not
    // that its objects now exist.
    EXPECT_EQ(LiveObjects(), 0u);
    EXPECT_TRUE(Events().empty());

    // Two unrelated faults in one object: a reference to an id that is not there, and an unknown
    // component type. The unknown type must not stop the loader from resolving the Door's
    // reference, or the count below would be 1.
    const LoadResult bad = LoadText(
        R"({"objects": [{"id": "a", "components": [{"type": "Door", "hinge": "@x/Hinge"}, {"type": "Nope"}]}]})",
        validate);
    EXPECT_FALSE(bad.ok);
    // One pass finds both faults.
    EXPECT_EQ(bad.errors.size(), 2u) << Joined(bad.errors);
}

}  // namespace
}  // namespace engine::test
