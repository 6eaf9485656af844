// Reading every kind of field from scene data, and keeping construction defaults where the data is silent.
#include "SerializeFixture.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"

namespace engine::test {
namespace {

class FieldsTest : public SerializeTest {};

// The object "other" writes no fields and is there to be referred to; "all" writes a value of each
// kind. References use "@id" for an object and "@id/Type" for a component on it.
TEST_F(FieldsTest, EveryFieldKindIsRead) {
    const LoadResult result = LoadText(R"({"objects": [
        {"id": "other", "components": [{"type": "Everything"}]},
        {"id": "all", "name": "All", "tag": "Player", "layer": 3, "position": [1, 2, 3], "euler": [0, 90, 0],
         "scale": [2, 2, 2],
         "components": [{"type": "Everything", "flag": true, "count": 12, "speed": 0.25, "label": "hello",
                         "mood": "Angry", "size": [3, 4], "offset": [5, 6, 7], "tint": "#FF000080",
                         "numbers": [1, 2, 3], "stats": [{"name": "s1", "value": 4, "mood": "Calm"}, {"name": "s2"}],
                         "best": {"value": 9, "mood": 1},
                         "curve": [[0, 0], [1, 10]],
                         "target": "@other", "peer": "@other/Everything", "targets": ["@other", "@all", null]}]}
    ]})");
    ASSERT_TRUE(result.ok) << Joined(result.errors);
    // Loaded objects keep the order of the file, so index 1 is "all" and index 0 is "other".
    GameObject& all = *result.objects[1];
    const auto& e = *all.GetComponent<Everything>();
    EXPECT_EQ(all.name(), "All");
    EXPECT_EQ(all.tag(), "Player");
    EXPECT_EQ(all.layer(), 3);
    EXPECT_EQ(all.transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(all.transform().localEulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(all.transform().localScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.count, 12);
    EXPECT_FLOAT_EQ(e.speed, 0.25f);
    EXPECT_EQ(e.label, "hello");
    EXPECT_EQ(e.mood, Mood::Angry);
    EXPECT_EQ(e.size, Vector2(3, 4));
    EXPECT_EQ(e.offset, Vector3(5, 6, 7));
    EXPECT_FLOAT_EQ(e.tint.r, 1.f);
    EXPECT_FLOAT_EQ(e.tint.g, 0.f);
    // The colour text is red, green, blue, alpha in hex pairs: the last pair, 80, is 128 of 255,
    // about 0.502.
    EXPECT_NEAR(e.tint.a, 128.f / 255.f, 1e-3f);
    EXPECT_EQ(e.numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(e.stats.size(), 2u);
    EXPECT_EQ(e.stats[0].name, "s1");
    EXPECT_EQ(e.stats[0].value, 4);
    EXPECT_EQ(e.stats[1].value, 0);       // record defaults for what is not written
    EXPECT_EQ(e.best.mood, Mood::Angry);  // an enum by its integer value
    EXPECT_EQ(e.best.value, 9);
    // Curve keys are [time, value] pairs. Halfway between (0, 0) and (1, 10) the curve gives 5.
    EXPECT_FLOAT_EQ(e.curve.Evaluate(0.5f), 5.f);
    GameObject& other = *result.objects[0];
    EXPECT_EQ(e.target.get(), &other);
    EXPECT_EQ(e.peer.get(), other.GetComponent<Everything>());
    // The null in the list keeps its place as an empty reference, so the size is 3 and the later
    // indices still match the data.
    ASSERT_EQ(e.targets.size(), 3u);
    EXPECT_EQ(e.targets[0].get(), &other);
    EXPECT_EQ(e.targets[1].get(), &all);  // an object may refer to itself
    EXPECT_FALSE(e.targets[2]);
}

// Only count is written, so the other values checked here must be those the component was
// constructed with, including the list that starts out holding 7.
TEST_F(FieldsTest, UnwrittenFieldsKeepConstructionDefaults) {
    const LoadResult result =
        LoadText(R"({"objects": [{"id": "o", "components": [{"type": "Everything", "count": 5}]}]})");
    ASSERT_TRUE(result.ok) << Joined(result.errors);
    const auto& e = *result.root()->GetComponent<Everything>();
    EXPECT_EQ(e.count, 5);
    EXPECT_FLOAT_EQ(e.speed, 1.5f);
    EXPECT_EQ(e.label, "none");
    EXPECT_EQ(e.mood, Mood::Sleepy);
    EXPECT_EQ(e.numbers, (std::vector<int>{7}));
    EXPECT_EQ(result.root()->name(), "o");  // the name defaults to the id
}

TEST_F(FieldsTest, RegistryDescribesDefaultsAndWritesBack) {
    const TypeInfo* type = TypeRegistry::Find("Everything");
    ASSERT_NE(type, nullptr);
    const Json defaults = type->Defaults();
    EXPECT_EQ(defaults["count"], 3);
    // An enum is written out by name, although reading also accepts its integer value.
    EXPECT_EQ(defaults["mood"], "Sleepy");
    EXPECT_EQ(defaults["label"], "none");

    // An empty list in the data is not the same as a missing one: it replaces the default of one
    // 7, and writing back must give an empty list again.
    const LoadResult result = LoadText(R"({"objects": [{"id": "o", "components": [
        {"type": "Everything", "mood": "Calm", "stats": [{"name": "x", "value": 2}], "numbers": []}]}]})");
    ASSERT_TRUE(result.ok) << Joined(result.errors);
    // Writes from the live component, not from the JSON it was loaded from, so this checks the
    // whole way in and out.
    const Json written = TypeRegistry::WriteFields(*type, result.root()->GetComponent<Everything>());
    EXPECT_EQ(written["mood"], "Calm");
    EXPECT_EQ(written["stats"][0]["name"], "x");
    EXPECT_EQ(written["stats"][0]["value"], 2);
    EXPECT_TRUE(written["numbers"].empty());
}

// Integers accept any integral JSON number and refuse the rest, without undefined conversions.
TEST_F(FieldsTest, IntegerEdgeCases) {
    // expected counts only where ok is true; the refused cases just hold 0. The smallest int is
    // spelt -2147483647 - 1 because 2147483648 does not fit an int before the minus sign is
    // applied.
    struct Case {
        const char* value;
        bool ok;
        int expected;
    } cases[] = {
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"4.0", true, 4},
        {"2147483648", false, 0},
        {"1e300", false, 0},
        {"-1e300", false, 0},
        {"18446744073709551615", false, 0},
        {"2.5", false, 0},
        {"\"3\"", false, 0},
    };
    // 4.0 passes because its value is whole, whatever its notation. 2147483648 is one above the
    // largest int, and 18446744073709551615 is the largest unsigned 64-bit number, which must be
    // refused and not wrap round to a small or negative int. The quoted "3" is a string and is not
    // converted.
    for (const Case& c : cases) {
        // The value is pasted in without added quotes, so the reader sees the JSON kind that the
        // case spells out.
        const std::string text =
            std::string(R"({"objects": [{"id": "o", "components": [{"type": "Everything", "count": )") +
            c.value + "}]}]}";
        const LoadResult result = LoadText(text);
        EXPECT_EQ(result.ok, c.ok) << c.value << "\n" << Joined(result.errors);
        // EXPECT does not stop the test, so result.ok is checked again: without it, a load that
        // wrongly failed would go on to read a component from its root.
        if (c.ok && result.ok) {
            EXPECT_EQ(result.root()->GetComponent<Everything>()->count, c.expected) << c.value;
        }
        // The check for an empty list protects errors[0]; the message must name the field, not
        // merely report a failure.
        if (!c.ok && !result.errors.empty()) {
            EXPECT_NE(result.errors[0].find("field 'Everything.count'"), std::string::npos)
                << result.errors[0];
        }
    }
}

}  // namespace
}  // namespace engine::test
