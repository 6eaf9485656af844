// Values outside a field's declared range, or breaking a rule over several fields, are load errors
// that name the file, the object and the field; values on an inclusive bound load.
#include "SerializeFixture.h"

namespace engine::test {
namespace {

// A record nested in Gauge's list, so that errors have to carry an index as well as a field name,
// as in 'Gauge.bands[1].low'.
struct Band {
    float low = 0.f;
    float high = 1.f;
};

// A component with one field for each sort of limit. The initial values satisfy all the registered
// limits and the low/high rule, so a test that writes one bad field gets an error for that field
// alone.
class Gauge : public Component {
public:
    int level = 5;
    float speed = 1.f;
    float angle = 60.f;
    Vector2 extent{1.f, 1.f};
    std::vector<Band> bands;
    float low = 0.f;
    float high = 1.f;
    float Volume() const { return volume_; }
    void SetVolume(float volume) {
        volume_ = volume;
        ++volumeSets;
    }
    // Counts setter calls, which shows whether the loader went through SetVolume and how often.
    int volumeSets = 0;

private:
    float volume_ = 0.5f;
};

// Equal bounds pass, since only low > high is an error. The FieldScope must still be alive when
// Error is called: it puts "low" on the path, so 0.8 over 0.2 in the first band is reported at
// 'Gauge.bands[0].low'.
void CheckBand(const Band& band, LoadContext& context) {
    if (band.low > band.high) {
        FieldScope field(context, "low");
        context.Error("low lies above high");
    }
}

// The same rule on the component itself, but blaming "high", so the two messages cannot be
// confused.
void CheckGauge(const Gauge& gauge, LoadContext& context) {
    if (gauge.low > gauge.high) {
        FieldScope field(context, "high");
        context.Error("high lies below low");
    }
}

// Each limit belongs to the field named just before it. Min and Max include the bound, Above and
// Below exclude it: level 10 loads, angle 180 does not. On a vector the limit holds for each
// coordinate.
void RegisterGauge() {
    TypeRegistry::Record<Band>("Band")
        .Field("low", &Band::low).Min(0)
        .Field("high", &Band::high)
        .Check(&CheckBand);
    TypeRegistry::Component<Gauge>("Gauge")
        .Field("level", &Gauge::level).Min(0).Max(10)
        .Field("speed", &Gauge::speed).Above(0)
        .Field("angle", &Gauge::angle).Above(0).Below(180)
        .Field("extent", &Gauge::extent).Above(0)
        .Field("bands", &Gauge::bands)
        .Field("low", &Gauge::low)
        .Field("high", &Gauge::high)
        .Property("volume", &Gauge::Volume, &Gauge::SetVolume).Min(0).Max(1)
        .Check(&CheckGauge);
}

class FieldRangesTest : public SerializeTest {
protected:
    FieldRangesTest() { RegisterGauge(); }
    // The registry is static, so types left in it would be seen by later tests. Gauge goes first
    // because its bands field uses Band.
    ~FieldRangesTest() override {
        TypeRegistry::Remove("Gauge");
        TypeRegistry::Remove("Band");
    }
    // Pastes the text in as raw JSON after the type and a comma, so it must hold at least one
    // "name": value pair and no trailing comma. The id "dial" is the one the expected messages
    // name.
    LoadResult LoadGauge(const std::string& fields) {
        return LoadText(R"({"objects": [{"id": "dial", "components": [{"type": "Gauge", )" + fields + "}]}]}");
    }
};

TEST_F(FieldRangesTest, OutOfRangeValuesAreLoadErrorsNamingTheField) {
    const struct {
        const char* fields;
        const char* message;
    } cases[] = {
        {R"("level": -1)", "field 'Gauge.level': must be at least 0 and at most 10, got -1"},
        {R"("level": 11)", "field 'Gauge.level': must be at least 0 and at most 10, got 11"},
        {R"("speed": 0)", "field 'Gauge.speed': must be greater than 0, got 0"},
        {R"("speed": -2.5)", "field 'Gauge.speed': must be greater than 0, got -2.5"},
        {R"("angle": 0)", "field 'Gauge.angle': must be greater than 0 and less than 180, got 0"},
        {R"("angle": 180)", "field 'Gauge.angle': must be greater than 0 and less than 180, got 180"},
        {R"("extent": [1920, 0])", "field 'Gauge.extent': each coordinate must be greater than 0, got [1920, 0]"},
        {R"("bands": [{"low": 0}, {"low": -1}])", "field 'Gauge.bands[1].low': must be at least 0, got -1"},
        {R"("bands": [{"low": 0.8, "high": 0.2}])", "field 'Gauge.bands[0].low': low lies above high"},
        {R"("low": 3, "high": 2)", "field 'Gauge.high': high lies below low"},
        {R"("volume": 1.5)", "field 'Gauge.volume': must be at least 0 and at most 1, got 1.5"},
    };
    for (const auto& c : cases) {
        const LoadResult result = LoadGauge(c.fields);
        EXPECT_FALSE(result.ok) << c.fields;
        // Exactly one error per case, so a bad value may not set off a second message. Fatal
        // because front() below needs an entry.
        ASSERT_EQ(result.errors.size(), 1u) << c.fields << "\n" << Joined(result.errors);
        EXPECT_EQ(result.errors.front(), std::string("test.json: object 'dial', ") + c.message) << c.fields;
        // A load with an error must leave no half-built objects behind.
        EXPECT_EQ(LiveObjects(), 0u) << c.fields;
    }
}

TEST_F(FieldRangesTest, BoundsAndRulesAcceptWhatIsSensible) {
    // Level 10, volume 1 and the band's low of 0 sit on inclusive bounds. Speed 0.001 and angle
    // 179.9 lie just inside exclusive ones, and low equals high in both the gauge and its band.
    const LoadResult result = LoadGauge(
        R"("level": 10, "speed": 0.001, "angle": 179.9, "extent": [0.5, 2], "low": 2, "high": 2,
           "bands": [{"low": 0, "high": 0}], "volume": 1)");
    ASSERT_TRUE(result.ok) << Joined(result.errors);
    const Gauge& gauge = *result.root()->GetComponent<Gauge>();
    EXPECT_EQ(gauge.level, 10);
    EXPECT_FLOAT_EQ(gauge.angle, 179.9f);
    EXPECT_EQ(gauge.extent, Vector2(0.5f, 2.f));
    EXPECT_FLOAT_EQ(gauge.Volume(), 1.f);
    ASSERT_EQ(gauge.bands.size(), 1u);
}

// A property's setter never sees a value outside its range; a wrong type is still reported as such.
TEST_F(FieldRangesTest, PropertySetterRunsOnlyForValuesInRange) {
    // Two bad fields in one load: both must be reported, so reading goes on after the first error.
    const LoadResult bad = LoadGauge(R"("volume": -0.1, "speed": "fast")");
    EXPECT_FALSE(bad.ok);
    const std::string errors = Joined(bad.errors);
    EXPECT_NE(errors.find("field 'Gauge.volume': must be at least 0 and at most 1, got -0.1"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("field 'Gauge.speed': expected a number"), std::string::npos) << errors;
    // A rule over several fields waits for fields that read cleanly: no second message from CheckGauge.
    EXPECT_EQ(bad.errors.size(), 2u) << errors;

    const LoadResult good = LoadGauge(R"("volume": 0.25)");
    ASSERT_TRUE(good.ok) << Joined(good.errors);
    const Gauge& gauge = *good.root()->GetComponent<Gauge>();
    EXPECT_FLOAT_EQ(gauge.Volume(), 0.25f);
    // One write in the data means one setter call; the initial 0.5 comes from the member's
    // initialiser and is not counted.
    EXPECT_EQ(gauge.volumeSets, 1);
}

TEST_F(FieldRangesTest, DefaultsAndWritingBackGoThroughTheSameFields) {
    const TypeInfo* type = TypeRegistry::Find("Gauge");
    ASSERT_NE(type, nullptr);
    const Json defaults = type->Defaults();
    EXPECT_EQ(defaults["level"], 5);
    // volume_ is private, so this value can only have come through the Volume getter.
    EXPECT_EQ(defaults["volume"], 0.5);
    EXPECT_EQ(defaults["extent"], Json::array({1, 1}));
    // A list's type name is built from its element's registered name, and a property is described
    // by its value type, just like a plain field.
    EXPECT_EQ(TypeRegistry::FindField(*type, "bands")->typeName(), "list of Band");
    EXPECT_EQ(TypeRegistry::FindField(*type, "volume")->typeName(), "float");
}

}  // namespace
}  // namespace engine::test
