// The passage-preview aid on a small fixture: a passage with both animations' points, one without
// them, and a helper with no passage; the helper's operations are run by a timeline's signals, as
// scene data binds them.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/animation/Timeline.h"
#include "engine/core/SceneManager.h"
#include "engine/serialize/SceneLoader.h"
#include "src/items/CutSceneHelper.h"
#include "tests/game/items/ItemsTestMap.h"

using namespace engine;

namespace {

// Checks a preview helper that moves its own object onto the start and end points of a passage's
// animations and then puts it back. The fixture document is loaded into the items test map's
// scene, where strings such as @csh_passage/UseAnimationAction bind a field to another object's
// component. The first test plays a timeline whose signals, one second apart, run the helper in
// order: Init, StartCutScene, four placements, EndCutScene. The second calls the placements
// directly on helpers with incomplete data and expects a logged line and an unmoved object.
constexpr const char* kPreviewDocument = R"({"objects": [
  {"id": "csh_passage", "active": false, "components": [{"type": "UseAnimationAction", "interactableItemName": "VENTANA",
    "forwardAnimation": {"startPoint": "@csh_fw_start", "endPoint": "@csh_fw_end"},
    "reverseAnimation": {"startPoint": "@csh_rv_start", "endPoint": "@csh_rv_end"}}]},
  {"id": "csh_fw_start", "position": [0, 1.75, -1], "euler": [0, 90, 0]},
  {"id": "csh_fw_end", "parent": "csh_fw_start", "position": [0, 2.5, 4], "euler": [20, 0, 0]},
  {"id": "csh_rv_start", "position": [3, 4, 5], "euler": [0, 180, 0]},
  {"id": "csh_rv_end", "position": [-2, 1.75, -2], "euler": [0, -45, 0]},
  {"id": "csh_bare_passage", "components": [{"type": "UseAnimationAction", "interactableItemName": "VENTANA"}]},
  {"id": "csh_rig", "position": [6, 0, 6]},
  {"id": "csh_cam", "parent": "csh_rig", "position": [0, 2, 0], "euler": [0, 30, 0],
   "components": [{"type": "CutSceneHelper", "cutscene": "@csh_passage/UseAnimationAction"}]},
  {"id": "csh_bare_cam", "position": [1, 2, 3], "components": [{"type": "CutSceneHelper", "cutscene": "@csh_bare_passage/UseAnimationAction"}]},
  {"id": "csh_lost_cam", "position": [1, 2, 3],
   "components": [{"type": "CutSceneHelper", "startLocalPosition": [1, 1, 1], "startLocalForward": [0, 0, 1],
                   "endLocalPosition": [2, 2, 2], "endLocalForward": [1, 0, 0]}]},
  {"id": "csh_preview", "components": [{"type": "Timeline", "duration": 8, "signals": [
    {"time": 1, "receiver": "@csh_cam/CutSceneHelper", "method": "Init"},
    {"time": 2, "receiver": "@csh_cam/CutSceneHelper", "method": "StartCutScene"},
    {"time": 3, "receiver": "@csh_cam/CutSceneHelper", "method": "SetForwardStartPosition"},
    {"time": 4, "receiver": "@csh_cam/CutSceneHelper", "method": "SetForwardEndPosition"},
    {"time": 5, "receiver": "@csh_cam/CutSceneHelper", "method": "SetReverseStartPosition"},
    {"time": 6, "receiver": "@csh_cam/CutSceneHelper", "method": "SetReverseEndPosition"},
    {"time": 7, "receiver": "@csh_cam/CutSceneHelper", "method": "EndCutScene"}]}]}
]})";

class CutSceneHelperTest : public ItemsTestMap {
protected:
    // A failed ASSERT in the base setup ends that function but not this one, so HasFatalFailure is
    // asked before the active scene is used. The fixture is then loaded beside the map's own
    // objects.
    void SetUp() override {
        ItemsTestMap::SetUp();
        if (HasFatalFailure()) return;
        const LoadResult loaded = SceneLoader::LoadDocument(nlohmann::json::parse(kPreviewDocument),
                                                            "scenes/cutscene_helper_fixture.json", *SceneManager::GetActiveScene());
        ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
        host->Step();
    }
    // At and Helper dereference what Find returns, so the id must be one that the loaded scene
    // holds.
    static Transform& At(const char* id) { return GameObject::Find(id)->transform(); }
    static CutSceneHelper& Helper(const char* id) { return *GameObject::Find(id)->GetComponent<CutSceneHelper>(); }
    static void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
        EXPECT_LT(Vector3::Distance(a, b), 1e-3f) << what << ": " << a.x << " " << a.y << " " << a.z;
    }
    // Compares two axes because forward alone would miss a roll about it. Directions also avoid
    // comparing Euler angles, where 0 and 360 are the same turn.
    static void ExpectSameFacing(const Transform& a, const Transform& b, const char* what) {
        ExpectNear(a.forward(), b.forward(), what);
        ExpectNear(a.up(), b.up(), what);
    }
};

// The first Advance of 1.5 s stops halfway between the signals at 1 and 2, and each further second
// crosses exactly one more, ending at 7.5 of the timeline's 8 seconds. Each group of checks
// therefore sees the effect of one new signal.
TEST_F(CutSceneHelperTest, SignalsPutThePreviewAtEachPointAndBackWhereItStood) {
    Timeline& preview = *GameObject::Find("csh_preview")->GetComponent<Timeline>();
    CutSceneHelper& helper = Helper("csh_cam");
    Transform& cam = At("csh_cam");
    ASSERT_TRUE(helper.cutscene) << "the reference to a hidden passage binds";
    GameObject& passage = helper.cutscene->gameObject();
    // World place and facing are copied before Init runs, since the placements below move this
    // same transform.
    const Vector3 stood = cam.position();
    const Vector3 facing = cam.forward();
    preview.Play();

    preview.Advance(1.5f);  // Init
    EXPECT_TRUE(helper.initialized);
    ExpectNear(helper.defaultPosition, stood, "default position");
    // The rig stands at (6, 0, 6) and the camera at (0, 2, 0) under it, which makes (6, 2, 6) in
    // the world; a stored local position would read (0, 2, 0).
    ExpectNear(helper.defaultPosition, Vector3(6, 2, 6), "default position is the world one");
    EXPECT_NEAR(helper.defaultRotation.y, 30.f, 1e-3f);

    preview.Advance(1.f);  // StartCutScene shows the passage, remembering it was hidden
    EXPECT_TRUE(helper.cutSceneStarted);
    EXPECT_FALSE(helper.cutSceneEnabledOnStart);
    EXPECT_TRUE(passage.activeSelf());

    // Each placement: the parent it hangs from and the point whose place and facing it takes.
    struct Placement {
        const char* parent;
        const char* point;
    };
    // The rows must keep the order of the signals at 3, 4, 5 and 6 s, because each pass only
    // advances the clock and trusts the row to match. Both end rows expect the start point as
    // parent, even csh_rv_end, which has no parent of its own.
    for (const Placement p : {Placement{"csh_fw_start", "csh_fw_start"}, Placement{"csh_fw_start", "csh_fw_end"},
                              Placement{"csh_rv_start", "csh_rv_start"}, Placement{"csh_rv_start", "csh_rv_end"}}) {
        SCOPED_TRACE(p.point);
        preview.Advance(1.f);
        EXPECT_EQ(cam.parent(), &At(p.parent));
        // For csh_fw_end the local offset (0, 2.5, 4) hangs from a start at (0, 1.75, -1) turned
        // 90 degrees, so local +z runs along world +x and the point is at (4, 4.25, -1).
        ExpectNear(cam.position(), At(p.point).position(), "position");
        ExpectSameFacing(cam, At(p.point), "facing");
    }
    // The data check read the forward animation's points.
    ExpectNear(helper.startLocalPosition, Vector3(0, 1.75f, -1), "start");
    ExpectNear(helper.endLocalPosition, Vector3(0, 2.5f, 4), "end, local to its parent");
    // Both forward fields are compared with world directions, whatever their names say. They are
    // read after the reverse placements, so this also shows that those leave the forward
    // animation's values in place.
    ExpectNear(helper.startLocalForward, At("csh_fw_start").forward(), "start forward");
    ExpectNear(helper.endLocalForward, At("csh_fw_end").forward(), "end forward");

    preview.Advance(1.f);  // EndCutScene
    EXPECT_FALSE(helper.cutSceneStarted);
    // The camera began under csh_rig but ends with no parent, so its return is judged by world
    // position and facing, not by local values.
    EXPECT_EQ(cam.parent(), nullptr);
    ExpectNear(cam.position(), stood, "back where it stood");
    ExpectNear(cam.forward(), facing, "facing as it did");
    EXPECT_FALSE(passage.activeSelf()) << "the passage is hidden again, as it was";
}

TEST_F(CutSceneHelperTest, DataCheckRefusesAMissingPassageOrMissingPoints) {
    struct Case {
        const char* helper;
        const char* line;
        // A missing passage clears the stored points, while a passage without points leaves them
        // as they were.
        bool zeroesTheStoredPoints;
    };
    const Case cases[] = {
        {"csh_lost_cam", "Debes asignar un componente UseAnimationAction para obtener la informacion", true},
        {"csh_bare_cam", "Debes asignar una posicion de inicio y final para obtener la información", false},
    };
    using Operation = void (CutSceneHelper::*)();
    for (const Case& c : cases) {
        // Each operation is called without Init or StartCutScene before it, so the data check
        // alone decides the outcome.
        for (Operation operation : {&CutSceneHelper::SetForwardStartPosition, &CutSceneHelper::SetForwardEndPosition,
                                    &CutSceneHelper::SetReverseStartPosition, &CutSceneHelper::SetReverseEndPosition}) {
            SCOPED_TRACE(c.helper);
            CutSceneHelper& helper = Helper(c.helper);
            // Refilled on each pass because a refusal in the missing-passage case zeroes both
            // fields; without this, later operations would find zeros already there and prove
            // nothing.
            helper.startLocalPosition = {1, 1, 1};
            helper.endLocalForward = {1, 0, 0};
            Transform& cam = At(c.helper);
            // The same line is logged by every operation of a case, so the search starts at the
            // log's present length and an earlier pass cannot satisfy it.
            const size_t from = host->log().size();
            (helper.*operation)();
            EXPECT_TRUE(host->LogContains(c.line, from));
            EXPECT_EQ(cam.parent(), nullptr) << "a failed check leaves the preview where it is";
            ExpectNear(cam.position(), Vector3(1, 2, 3), "unmoved");
            ExpectNear(helper.startLocalPosition, c.zeroesTheStoredPoints ? Vector3::zero() : Vector3(1, 1, 1), "start");
            ExpectNear(helper.endLocalForward, c.zeroesTheStoredPoints ? Vector3::zero() : Vector3(1, 0, 0), "end forward");
        }
    }
}

}  // namespace
