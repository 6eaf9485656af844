/*
 * Plays clips on real scene objects and checks the pose, play state and log they leave behind. The
 * camera tests load one small scene, take its Animation component and step the world a known
 * number of frames, so each pose can be compared with a value worked out from the keys. The later
 * tests build a clip in code or from JSON to cover wrap modes, writing and reading back, and the
 * load error for an unknown name. Poses are read from the transforms, so the checks cover the
 * binding to objects as well as the sampling.
 */
#include <gmock/gmock.h>

#include "AnimationFixture.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace engine::test;

namespace {

// A camera with a lens child and two clips: one inline, one by its content name.
constexpr const char* kCamera = R"({"objects": [
  {"id": "cam", "position": [5, 5, 5], "components": [{"type": "Animation", "clips": [
     {"name": "peek", "length": 2, "curves": {
        "": {"position": [[0, 0, 0, 0], [1, 0, 2, 0], [2, 1, -3, 0.5]]},
        "Lens": {"euler": [[0, 0, 0, 0], [2, 0, 90, 0]], "interpolation": "linear"}}},
     "window_jump"]}]},
  {"id": "lens", "name": "Lens", "parent": "cam"}
]})";

// Starts each test from a freshly loaded camera, still at its scene position (5, 5, 5) because
// nothing has been played yet.
class AnimationClipTest : public AnimationFixture {
protected:
    AnimationClipTest() {
        LoadScene(kCamera);
        // The base constructor has already registered the component types the scene text names.
        // The camera has no name field, so it is found by its id.
        animation = Find("cam").GetComponent<Animation>();
    }
    Transform& cam() { return Find("cam").transform(); }
    Animation* animation = nullptr;
};

// Compares each axis on its own, with a small tolerance for float rounding in the sampled curves.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(AnimationClipTest, AClipPlayedByNameReachesItsEndPoseAndStops) {
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(animation->Play("peek"));
    EXPECT_TRUE(animation->IsPlaying("peek"));
    ExpectNear(cam().localPosition(), {0.f, 0.f, 0.f});  // the first key at once, not the scene position
    // 16 frames land exactly on the middle key, so the expected value does not depend on how the
    // curve runs between keys.
    Seconds(1.f);
    ExpectNear(cam().localPosition(), {0.f, 2.f, 0.f});
    EXPECT_TRUE(animation->IsPlaying());
    // 24 more frames bring the time to 2.5 s, past the clip's 2 s, so the last keys must hold on
    // both the camera and its Lens child.
    Seconds(1.5f);
    EXPECT_FALSE(animation->IsPlaying());
    ExpectNear(cam().localPosition(), {1.f, -3.f, 0.5f});
    ExpectNear(cam().Find("Lens")->localEulerAngles(), {0.f, 90.f, 0.f});
}

TEST_F(AnimationClipTest, ContentClipsAreFoundByNameWithTheirLength) {
    const AnimationClip* jump = animation->GetClip("window_jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_FLOAT_EQ(jump->length, 1.3f);
    ASSERT_TRUE(animation->Play("window_jump"));
    // 2 s is past the 1.3 s length, so the position read next is the end pose.
    Seconds(2.f);
    ExpectNear(cam().localPosition(), {0.f, 0.f, 1.8f});
    // A clip added in code (the passage hands the camera its clip) plays by name too.
    const auto rope = AnimationLibrary::Clip("window_rope_down");
    ASSERT_NE(rope, nullptr);
    ASSERT_TRUE(animation->Play(*rope));
    EXPECT_TRUE(animation->IsPlaying("window_rope_down"));
    // Seconds rounds to whole frames and can fall up to half a frame short, so the extra 0.25 s
    // makes sure the end is passed.
    Seconds(rope->length + 0.25f);
    ExpectNear(cam().localPosition(), {0.f, -3.25f, 0.5f});
}

TEST_F(AnimationClipTest, AMissingClipWarnsOnceNamingItAndLeavesTheObjectAlone) {
    // The capture has to exist before the first Play, or the single warning would be missed and
    // the count would be 0.
    LogCapture log;
    EXPECT_FALSE(animation->Play("rope_up"));
    EXPECT_FALSE(animation->Play("rope_up"));
    EXPECT_EQ(log.Count("no clip named 'rope_up'"), 1);
    EXPECT_FALSE(animation->IsPlaying());
    // Stepping the world shows that the failed calls left nothing behind that would move the
    // camera later.
    Frames(2);
    ExpectNear(cam().localPosition(), {5.f, 5.f, 5.f});
}

// Runs the same rising clip under three wrap modes. At 1.25 s Once has stopped at the top, Loop is
// 0.25 s into its second pass and so at 0.25 m, and ClampForever holds 1 m while still counting as
// playing.
TEST_F(AnimationFixture, WrapModesDecideWhatHappensAtTheEnd) {
    struct Case {
        AnimationWrapMode mode;
        bool playingAfter;
        float heightAfter;  // the clip rises 1 m a second for 1 s; sampled 1.25 s in
    };
    const Case cases[] = {{AnimationWrapMode::Once, false, 1.f},
                          {AnimationWrapMode::Loop, true, 0.25f},
                          {AnimationWrapMode::ClampForever, true, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject& object = GameObject::Create("lift");
        Animation& animation = object.AddComponent<Animation>();
        AnimationClip rise;
        rise.name = "rise";
        rise.length = 1.f;
        rise.wrapMode = c.mode;
        AnimationClip::Binding binding;
        binding.curves.AddKey(kChannelPosition, 0.f, {0.f, 0.f, 0.f});
        binding.curves.AddKey(kChannelPosition, 1.f, {0.f, 1.f, 0.f});
        binding.curves.Finish(KeyInterpolation::Linear);
        // push_back copies the binding, so its keys must be added and finished before this point.
        rise.curves.push_back(binding);
        animation.AddClip(rise);
        ASSERT_TRUE(animation.Play("rise"));
        Seconds(1.25f);
        EXPECT_EQ(animation.IsPlaying(), c.playingAfter);
        EXPECT_NEAR(object.transform().localPosition().y, c.heightAfter, 1e-4f);
        // Removed at once, so the next mode starts without the previous "lift" in the world.
        Object::DestroyImmediate(&object);
    }
}

// The JSON gives no length, so the 1 s expected after the round trip comes from the time of the
// last key.
TEST_F(AnimationFixture, AnInlineClipWrittenOutReadsBackTheSame) {
    LoadContext context;
    AnimationClip clip;
    AnimationClip::Read(clip, nlohmann::json::parse(R"({"name": "sway", "wrapMode": "Loop", "curves": {
        "Arm": {"euler": [[0, 0, 0, 0], [0.5, 10, 20, 30], [1, 0, 0, 0]], "interpolation": "linear"}}})"), context);
    ASSERT_TRUE(context.ok());
    AnimationClip again;
    AnimationClip::ReadField(again, AnimationClip::Write(clip), context);
    ASSERT_TRUE(context.ok()) << context.errors().front();
    EXPECT_EQ(again.name, "sway");
    EXPECT_EQ(again.wrapMode, AnimationWrapMode::Loop);
    EXPECT_FLOAT_EQ(again.length, 1.f);
    ASSERT_EQ(again.curves.size(), 1u);
    TransformPose a, b;
    // 0.25 s lies between the keys at 0 and 0.5 s, so interpolated rotations are compared and not
    // just stored keys.
    clip.curves[0].curves.Sample(0.25f, a);
    again.curves[0].curves.Sample(0.25f, b);
    EXPECT_NEAR(Quaternion::Angle(a.rotation, b.rotation), 0.f, 1e-3f);
}

TEST_F(AnimationFixture, AClipNameThatIsNotInContentIsALoadError) {
    Scene& scene = world.CreateScene("bad", -1);
    const auto result = SceneLoader::LoadDocument(
        nlohmann::json::parse(R"({"objects": [{"id": "cam", "components": [{"type": "Animation", "clip": "no_such_clip"}]}]})"),
        "cams.json", scene);
    ASSERT_FALSE(result.ok);
    // Asserted rather than expected, because front() on an empty list is undefined.
    ASSERT_FALSE(result.errors.empty());
    EXPECT_THAT(result.errors.front(), ::testing::HasSubstr("cams.json: object 'cam', field 'Animation.clip'"));
    EXPECT_THAT(result.errors.front(), ::testing::HasSubstr("no clip 'no_such_clip'"));
}

}  // namespace
