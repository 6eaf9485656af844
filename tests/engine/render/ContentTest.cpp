/*
 * Checks how JSON tables and scene sections become materials, quality levels and shapes, and that
 * the meshes built from shapes have the right size and facing. Problems in a material or quality
 * table go to the log, so those tests pair the return value with a LogCapture, while problems in a
 * scene come back in LoadResult::errors. The shape tests load a document into the fixture's world
 * and then look the objects up by name. QualitySettings is used through static calls, so its
 * levels outlive a test and have to be put back.
 */
#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTypes.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/serialize/SerializeModule.h"
#include "engine/ui/UiTypes.h"

using namespace engine;
using namespace engine::test;

namespace {

// One table mixes good entries with a broken one: the load returns false, yet the good materials
// can still be found and read.
TEST(MaterialLibraryTest, ReadsFieldsAndReportsBadOnesWithFileMaterialAndField) {
    // The capture has to exist before LoadText() runs, because the messages are written during the
    // load.
    LogCapture log;
    MaterialLibrary library;
    const bool ok = library.LoadText(R"({"materials": {
        "floor": {"color": "#804020", "color2": [0.1, 0.2, 0.3], "texture": "wood", "textureScale": 2, "smoothness": 0.4},
        "glass": {"color": "#FFFFFF40"},
        "lamp":  {"emission": "#FFEEDD", "unlit": true},
        "broken": {"texture": "marble", "smoothness": "shiny", "colour": "#FFF"}}})",
                                     "render/materials.json");
    EXPECT_FALSE(ok);
    // Find() is dereferenced on the next line, so the test stops here if the entry is absent.
    ASSERT_TRUE(library.Has("floor"));
    const Material& floor = *library.Find("floor");
    // Hex pairs are scaled by 255: the "80" in "#804020" is 128, about 0.502. The array form used
    // for color2 is taken as it stands.
    EXPECT_NEAR(floor.color.r, 128.f / 255.f, 1e-4f);
    EXPECT_FLOAT_EQ(floor.color2.b, 0.3f);
    EXPECT_EQ(floor.texture, ProceduralTexture::Wood);
    EXPECT_FALSE(floor.transparent());
    // The fourth hex pair is alpha: 0x40 is 64 of 255, about a quarter, which makes glass
    // transparent. The floor's six digits leave it opaque.
    EXPECT_TRUE(library.Find("glass")->transparent());
    EXPECT_TRUE(library.Find("lamp")->unlit);
    // The broken entry still loads with defaults where its fields were wrong.
    EXPECT_EQ(library.Find("broken")->texture, ProceduralTexture::None);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "render/materials.json: material 'broken' field 'texture'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "material 'broken' field 'smoothness': expected a number"));
    // A misspelt key is reported too, so a typing error cannot pass as a field left at its
    // default.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "material 'broken' field 'colour': expected no such field"));

    // Cleared so that the count below covers nothing but the two Resolve() calls.
    log.Clear();
    const Material& unknown = library.Resolve("velvet", "MeshRenderer 'sofa'");
    library.Resolve("velvet", "MeshRenderer 'sofa'");
    // The addresses are compared: an unknown name gives the library's own fallback object, so
    // callers have a material to draw with.
    EXPECT_EQ(&unknown, &library.fallback());
    EXPECT_EQ(log.Count("MeshRenderer 'sofa': unknown material 'velvet'"), 1);  // warned once
}

// Scenes refer to these materials by name, as the shape test below does with "plaster_wall", so
// renaming one in the shipped table fails here.
TEST(MaterialLibraryTest, ShippedTableLoadsCleanly) {
    LogCapture log;
    MaterialLibrary library;
    EXPECT_TRUE(library.LoadFile(MaterialLibrary::DefaultPath()));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    for (const char* name : {"plaster_wall", "wood_floor", "concrete", "grass", "metal", "window_glass"})
        EXPECT_TRUE(library.Has(name)) << name;
}

// A refused table leaves the five built-in levels in force. In an accepted one, numbers out of
// range are pulled to the nearest limit and the load still succeeds.
TEST(QualitySettingsTest, BadTablesFallBackToBuiltInLevelsAndLevelsClamp) {
    LogCapture log;
    EXPECT_FALSE(QualitySettings::LoadText(R"({"levels": [{"renderScale": 0.5}]})", "quality.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "quality.json: level 0 needs a \"name\""));
    EXPECT_EQ(QualitySettings::levels().size(), 5u);

    ASSERT_TRUE(QualitySettings::LoadText(
        R"({"default": 1, "levels": [{"name": "Low", "renderScale": 0.1, "pixelLightCount": 20}, {"name": "High"}]})", "q"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // The 0.1 in the table is raised to the lowest scale, 0.25, and the 20 lights are cut to
    // kMaxLights.
    EXPECT_FLOAT_EQ(QualitySettings::levels()[0].renderScale, 0.25f);
    EXPECT_EQ(QualitySettings::levels()[0].pixelLightCount, QualitySettings::kMaxLights);
    // With two levels the valid indexes are 0 and 1, so 9 becomes 1 and -3 becomes 0. Level 1 was
    // already current as the table's default, so it is the warning that shows the request was
    // handled.
    QualitySettings::SetQualityLevel(9);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "QualitySettings: no level 9; using 1"));
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(QualitySettings::LoadFile(QualitySettings::DefaultPath()));
    // The levels are static, so the built-in ones are restored for whatever runs next in the same
    // process.
    QualitySettings::UseBuiltInLevels();
}

// Fixture that loads a bare JSON array of objects as a whole scene, so a test writes just the
// entries it is about.
class ShapeSectionTest : public RenderFixture {
protected:
    ShapeSectionTest() {
        RegisterSerializeModule();
        RegisterUiTypes();
        RegisterRenderTypes();
    }
    LoadResult Load(const char* objects) {
        Scene& scene = world.CreateScene("fixture", 0);
        // The std::string makes the + signs join text instead of adding to pointers. parse()
        // throws on malformed JSON, so bad cases must be valid JSON with wrong content.
        return SceneLoader::LoadDocument(nlohmann::json::parse(std::string(R"({"objects": )") + objects + "}"),
                                         "scenes/fixture.json", scene);
    }
};

TEST_F(ShapeSectionTest, EveryPrimitiveLoadsWithItsSizeInMetres) {
    const LoadResult result = Load(R"([
        {"id": "wall", "shape": {"box": [4, 2.5, 0.2], "material": "plaster_wall"}},
        {"id": "floor", "shape": {"plane": [6, 8]}},
        {"id": "poster", "shape": {"quad": [0.6, 0.9]}},
        {"id": "ball", "shape": {"sphere": 0.25}},
        {"id": "pipe", "shape": {"cylinder": [0.1, 3]}},
        {"id": "body", "shape": {"capsule": [0.3, 1.8]}},
        {"id": "eye", "components": [{"type": "Camera", "farClipPlane": 40, "depth": 2, "clearFlags": "SolidColor"}]},
        {"id": "lamp", "components": [{"type": "Light", "lightType": "Spot", "range": 6}]}])");
    // The lookups below dereference what Find() returns, so the test cannot go on after a failed
    // load.
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
    struct Case {
        const char* name;
        PrimitiveType type;
        Vector3 size;
    };
    // The stored size is the full extent along x, y and z, not the numbers in the JSON. A sphere
    // of radius 0.25 becomes 0.5 on each axis, and a cylinder [0.1, 3] becomes 0.2 by 3 by 0.2. A
    // capsule's 1.8 is its whole height, caps included. A plane's two numbers go to x and z, a
    // quad's to x and y, with 0 on the flat axis.
    for (const Case& c : {Case{"wall", PrimitiveType::Box, {4.f, 2.5f, 0.2f}}, Case{"floor", PrimitiveType::Plane, {6.f, 0.f, 8.f}},
                          Case{"poster", PrimitiveType::Quad, {0.6f, 0.9f, 0.f}}, Case{"ball", PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}},
                          Case{"pipe", PrimitiveType::Cylinder, {0.2f, 3.f, 0.2f}}, Case{"body", PrimitiveType::Capsule, {0.6f, 1.8f, 0.6f}}}) {
        const MeshRenderer* mesh = GameObject::Find(c.name)->GetComponent<MeshRenderer>();
        ASSERT_NE(mesh, nullptr) << c.name;
        EXPECT_EQ(mesh->shape.type, c.type) << c.name;
        EXPECT_EQ(mesh->shape.size, c.size) << c.name;
    }
    EXPECT_EQ(GameObject::Find("wall")->GetComponent<MeshRenderer>()->material, "plaster_wall");
    const Camera* camera = GameObject::Find("eye")->GetComponent<Camera>();
    EXPECT_EQ(camera->farClipPlane, 40.f);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
}

TEST_F(ShapeSectionTest, BadShapesFailTheLoadNamingObjectAndKey) {
    struct Case {
        const char* shape;
        const char* message;
    };
    // Each entry breaks one rule: an unknown key, too few numbers, two primitives, no primitive, a
    // negative radius and an unknown material. The last one stops the load, whereas
    // MaterialLibrary::Resolve() only warns and returns its fallback.
    for (const Case& c : {Case{R"({"cube": [1, 1, 1]})", "'cube': not a shape key"},
                          Case{R"({"box": [1, 1]})", "'box': expected [width, height, depth]"},
                          Case{R"({"box": [1, 1, 1], "sphere": 1})", "a shape has one primitive"},
                          Case{R"({"material": "wood_floor"})", "needs one of box"},
                          Case{R"({"sphere": -1})", "'sphere': expected a radius"},
                          Case{R"({"box": [1, 1, 1], "material": "velvet"})", "unknown material 'velvet'"}}) {
        // The joined string is a temporary that lives until the end of this statement, so the
        // pointer from c_str() stays valid throughout Load().
        const LoadResult result = Load((std::string(R"([{"id": "thing", "shape": )") + c.shape + "}]").c_str());
        EXPECT_FALSE(result.ok) << c.shape;
        ASSERT_FALSE(result.errors.empty()) << c.shape;
        EXPECT_NE(result.errors[0].find("object 'thing'"), std::string::npos) << result.errors[0];
        EXPECT_NE(result.errors[0].find(c.message), std::string::npos) << result.errors[0];
    }
}

// Every triangle of every primitive faces out of the shape (the GL backend culls back faces by
// that winding), and the mesh has the size it was asked for.
TEST(PrimitivesTest, TrianglesFaceOutwardsAndMeshesHaveTheirSize) {
    // Only closed solids go through this loop. The facing test measures against the origin, which
    // must lie inside the shape, so the flat plane and quad are checked against an axis further
    // down.
    for (const PrimitiveShape& shape :
         {PrimitiveShape{PrimitiveType::Box, {2.f, 1.f, 0.5f}}, PrimitiveShape{PrimitiveType::Sphere, {1.f, 1.f, 1.f}},
          PrimitiveShape{PrimitiveType::Cylinder, {0.4f, 2.f, 0.4f}}, PrimitiveShape{PrimitiveType::Capsule, {0.6f, 1.8f, 0.6f}}}) {
        const Mesh mesh = Primitives::Build(shape);
        ASSERT_GT(mesh.triangleCount(), 0);
        // The bounds start inside out, so the first vertex replaces both.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : mesh.vertices) {
            lo = Vector3::Min(lo, v.position);
            hi = Vector3::Max(hi, v.position);
        }
        EXPECT_EQ(hi - lo, shape.size) << ToString(shape.type);
        int inward = 0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const Vector3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                          c = mesh.vertices[mesh.indices[i + 2]].position;
            const Vector3 centre = (a + b + c) / 3.f;
            // For a convex shape around the origin, the vector to a triangle's centre points
            // outwards, so an outward normal gives a positive dot product. On the box of width 2,
            // the right-hand face lies at x = 1 and its normal must have a positive x. A triangle
            // with no area gives 0 and is counted as a failure too.
            if (Vector3::Dot(Vector3::Cross(b - a, c - a), centre) <= 0.f) ++inward;
        }
        EXPECT_EQ(inward, 0) << ToString(shape.type);
    }
    // A plane must face up, so the normal of its first triangle has a positive y.
    const Mesh plane = Primitives::Build({PrimitiveType::Plane, {2.f, 0.f, 2.f}});
    EXPECT_GT(Vector3::Cross(plane.vertices[plane.indices[1]].position - plane.vertices[plane.indices[0]].position,
                             plane.vertices[plane.indices[2]].position - plane.vertices[plane.indices[0]].position).y, 0.f);
    const Mesh quad = Primitives::Build({PrimitiveType::Quad, {1.f, 1.f, 0.f}});
    // A quad faces -Z, the side seen by a camera that looks along +Z.
    EXPECT_LT(Vector3::Cross(quad.vertices[quad.indices[1]].position - quad.vertices[quad.indices[0]].position,
                             quad.vertices[quad.indices[2]].position - quad.vertices[quad.indices[0]].position).z, 0.f);
}

}  // namespace
