/*
 * Feeds controller JSON straight to the reader, with no world or scene, and checks what comes
 * back. One table holds documents with a mistake in each, and for every row the reader must return
 * null and report a first error that names the place. The other test reads a good document and
 * looks at the events it produced.
 */
#include <gmock/gmock.h>

#include "engine/animation/AnimatorController.h"
#include "engine/serialize/LoadContext.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// One row of the table: a label for the failure trace, the faulty document and the text its error
// must contain.
struct BadController {
    const char* what;
    const char* json;
    const char* message;  // part of the first error
};

// Each mistake is reported with the file and the field it sits in, and nothing half-read is returned.
TEST(AnimatorControllerRead, MistakesNameTheFileAndField) {
    // Each document is otherwise as small as possible, so the first error can be tied to its one
    // mistake. For example, the late event sits at 2 s in a state 1 s long, and the bad key has
    // three numbers where a time and three coordinates are needed.
    const BadController cases[] = {
        {"no states", R"({"defaultState": "idle"})", "animation/animators/zov.json, field 'states'"},
        {"unknown default", R"({"defaultState": "sleep", "states": {"idle": {}}})",
         "field 'defaultState': no state named 'sleep'"},
        {"transition to nowhere", R"({"defaultState": "idle", "states": {"idle": {"transitions": [{"to": "fly", "exitTime": 1}]}}})",
         "field 'states.idle.transitions[0].to': no state named 'fly'"},
        {"unknown parameter", R"({"defaultState": "idle", "states": {"idle": {"transitions": [{"to": "idle", "conditions": [["Speed", "greater", 1]]}]}}})",
         "no parameter named 'Speed'"},
        {"mode of the wrong type", R"({"parameters": {"animation": "bool"}, "defaultState": "idle",
            "states": {"idle": {"transitions": [{"to": "idle", "conditions": [["animation", "greater", 1]]}]}}})",
         "mode 'greater' does not fit parameter 'animation'"},
        {"event past the end", R"({"defaultState": "idle", "states": {"idle": {"length": 1, "events": [{"time": 2, "function": "Step"}]}}})",
         "field 'states.idle.events[0]': the event's time is outside the state's length"},
        {"misspelt field", R"({"defaultState": "idle", "states": {"idle": {"lenght": 1}}})",
         "field 'states.idle.lenght': unknown field"},
        {"bad key", R"({"defaultState": "idle", "states": {"idle": {"curves": {"Head": {"position": [[0, 1, 2]]}}}}})",
         "field 'states.idle.curves.Head.position[0]'"},
    };
    for (const BadController& c : cases) {
        SCOPED_TRACE(c.what);
        // A new context for each row keeps the errors of one document out of the next.
        LoadContext context;
        context.SetFile("animation/animators/zov.json");
        EXPECT_EQ(AnimatorController::Read("zov", nlohmann::json::parse(c.json), context), nullptr);
        ASSERT_FALSE(context.errors().empty());
        // Matches a part of the message only, so wording around it may change without breaking the
        // row.
        EXPECT_THAT(context.errors().front(), HasSubstr(c.message));
    }
}

// B is listed first but falls at 0.75 of 0.8 s, which is 0.6 s, so A at 0.2 s must come out ahead
// of it. Both times are stored in seconds.
TEST(AnimatorControllerRead, EventsGivenInEitherTimeFormAreSortedInSeconds) {
    LoadContext context;
    const auto controller = AnimatorController::Read("walker", nlohmann::json::parse(R"({"defaultState": "walk",
        "states": {"walk": {"length": 0.8, "events": [{"normalizedTime": 0.75, "function": "B"}, {"time": 0.2, "function": "A"}]}}})"),
                                                     context);
    ASSERT_NE(controller, nullptr);
    const auto& events = controller->states[0].events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].function, "A");
    EXPECT_FLOAT_EQ(events[1].time, 0.6f);
}

}  // namespace
