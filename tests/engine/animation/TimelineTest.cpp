/*
 * Plays a small JSON cut scene through Timeline and checks what its tracks did to the scene, and
 * when. The fixture loads the scene, finds the timeline and the call recorder, and hooks two
 * static Timeline handlers so that sound cues and camera cuts land in vectors. The tests then
 * start, seek, pause or loop the timeline, let game time pass with Seconds or Frames, and compare
 * the recorded entries. Those entries carry game time, which drifts from the timeline's own time
 * after a seek or a pause.
 */
#include <gmock/gmock.h>

#include "AnimationFixture.h"
#include "engine/animation/Timeline.h"
#include "engine/core/Log.h"
#include "engine/core/Probes.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace engine::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A two-second cut scene: a mover slides 4 m, a door shows from 0.5 to 1.5 s, the camera cuts at 1 s,
// two signals (one retroactive) and two sound cues.
constexpr const char* kCutScene = R"({"objects": [
  {"id": "ctrl", "components": [{"type": "CallRecorder"}]},
  {"id": "mover"},
  {"id": "door", "active": false},
  {"id": "cam_a", "active": false},
  {"id": "cam_b", "active": false},
  {"id": "director", "components": [{"type": "Timeline", "duration": 2,
    "transformTracks": [{"target": "@mover", "curves": {"position": [[0, 0, 0, 0], [2, 0, 0, 4]], "interpolation": "linear"}}],
    "activationTracks": [{"target": "@door", "active": [[0.5, 1.5]]}],
    "cameraShots": [{"time": 0, "camera": "@cam_a"}, {"time": 1, "camera": "@cam_b"}],
    "signals": [{"time": 0.5, "receiver": "@ctrl", "method": "SkipIntro", "retroactive": false},
                {"time": 1, "receiver": "@ctrl/CallRecorder", "method": "EndCutScene"}],
    "soundCues": [{"time": 0.25, "sound": "open_window", "at": "@door"}, {"time": 1.5, "sound": "van_music", "volume": 0.5}]}]}
]})";

class TimelineTest : public AnimationFixture {
protected:
    TimelineTest() {
        LoadScene(kCutScene);
        timeline = Find("director").GetComponent<Timeline>();
        recorder = Find("ctrl").GetComponent<CallRecorder>();
        // The handlers are static and capture this fixture, so the destructor has to clear them;
        // one left behind would write into a destroyed vector.
        Timeline::soundCueHandler = [this](const TimelineSoundCue& cue, Transform* at) {
            char text[96];
            // Writes sound, volume, place and game time, as in "open_window 1 at door @0.25"; a
            // cue without a transform gets "-" as its place, and text past 95 characters is cut
            // off.
            std::snprintf(text, sizeof text, "%s %g at %s @%g", cue.sound.c_str(), cue.volume,
                          at ? at->gameObject().name().c_str() : "-", Time::time);
            sounds.emplace_back(text);
        };
        Timeline::cameraSwitchHandler = [this](GameObject& camera) { cuts.push_back(camera.name()); };
    }
    ~TimelineTest() override {
        Timeline::soundCueHandler = nullptr;
        Timeline::cameraSwitchHandler = nullptr;
    }

    float moverZ() { return Find("mover").transform().localPosition().z; }
    bool active(const char* name) { return Find(name).activeSelf(); }

    Timeline* timeline = nullptr;
    CallRecorder* recorder = nullptr;
    std::vector<std::string> sounds;
    std::vector<std::string> cuts;
};

TEST_F(TimelineTest, PlaysThroughEveryTrackAndStopsOnItsLastFrame) {
    ASSERT_NE(timeline, nullptr);
    EXPECT_FLOAT_EQ(timeline->duration(), 2.f);
    timeline->Play();
    Seconds(1.f);
    EXPECT_TRUE(timeline->IsPlaying());
    // The linear curve runs from 0 to 4 in 2 s, so at 1 s it gives 2. The camera cut at exactly 1
    // s has already happened on this frame.
    EXPECT_FLOAT_EQ(moverZ(), 2.f);
    EXPECT_TRUE(active("door"));
    EXPECT_TRUE(active("cam_b"));
    EXPECT_FALSE(active("cam_a"));
    // Runs 0.5 s past the end, to show that the time is held at 2 and the last pose stays.
    Seconds(1.5f);
    EXPECT_FALSE(timeline->IsPlaying());
    EXPECT_FLOAT_EQ(timeline->time(), 2.f);
    EXPECT_FLOAT_EQ(moverZ(), 4.f);
    EXPECT_FALSE(active("door"));
    EXPECT_THAT(recorder->calls, ElementsAre("SkipIntro@0.5", "EndCutScene@1"));
    EXPECT_THAT(sounds, ElementsAre("open_window 1 at door @0.25", "van_music 0.5 at - @1.5"));
    EXPECT_THAT(cuts, ElementsAre("cam_a", "cam_b"));
}

TEST_F(TimelineTest, JumpingPastTheEndAndEvaluatingShowsTheLastFrameAndFiresRetroactiveSignalsOnce) {
    timeline->Play();
    Frames(2);
    // Jumps from the second frame (game time 0.125) past both signals. SkipIntro is marked
    // non-retroactive and is dropped; EndCutScene leaves the flag out and still fires, stamped
    // with the game time of the jump.
    timeline->SetTime(timeline->duration() + 0.05f);
    timeline->Evaluate();
    EXPECT_FLOAT_EQ(moverZ(), 4.f);
    EXPECT_FALSE(active("door"));
    EXPECT_TRUE(active("cam_b"));
    EXPECT_FALSE(active("cam_a"));
    // A second Evaluate at the same place must not fire the signal again.
    timeline->Evaluate();
    Seconds(1.f);
    EXPECT_FALSE(timeline->IsPlaying());
    // Only the retroactive signal, once; sound cues never play on a jump.
    EXPECT_THAT(recorder->calls, ElementsAre("EndCutScene@0.125"));
    EXPECT_THAT(sounds, IsEmpty());
}

TEST_F(TimelineTest, StartingPartWayFiresTheRetroactiveSignalsBehindAndPlaysOnFromThere) {
    // Seeking before Play leaves EndCutScene (1 s) behind, and it fires on the first frame, at
    // 0.0625. The cue at 1.5 s is still ahead and plays 0.25 s later.
    timeline->SetTime(1.25f);
    timeline->Play();
    Seconds(1.f);
    EXPECT_THAT(recorder->calls, ElementsAre("EndCutScene@0.0625"));
    EXPECT_THAT(sounds, ElementsAre("van_music 0.5 at - @0.25"));
}

TEST_F(TimelineTest, PauseKeepsTheTimeStopRewindsAndAFinishedTimelinePlaysAgainFromTheStart) {
    timeline->Play();
    Seconds(0.75f);
    timeline->Pause();
    // Game time runs on to 1.25 while the timeline stays at 0.75. EndCutScene is then 0.25 s away
    // and gets the stamp 1.5 instead of 1.
    Seconds(0.5f);
    EXPECT_FALSE(timeline->IsPlaying());
    EXPECT_FLOAT_EQ(timeline->time(), 0.75f);
    EXPECT_FLOAT_EQ(moverZ(), 1.5f);
    timeline->Play();
    // The remaining 1.25 s end within this run, so the next Play comes at game time 3.25 and its
    // signals are stamped 3.75 and 4.25.
    Seconds(2.f);
    EXPECT_FALSE(timeline->IsPlaying());
    timeline->Play();  // from the start: every marker is due again
    Seconds(2.5f);
    EXPECT_THAT(recorder->calls,
                ElementsAre("SkipIntro@0.5", "EndCutScene@1.5", "SkipIntro@3.75", "EndCutScene@4.25"));
    timeline->Stop();
    EXPECT_FLOAT_EQ(timeline->time(), 0.f);
}

TEST_F(TimelineTest, LoopReplaysItsSignalsEachPassAndHoldKeepsPlayingOnTheLastFrame) {
    timeline->wrapMode = TimelineWrapMode::Loop;
    timeline->Play();
    Seconds(4.5f);
    EXPECT_TRUE(timeline->IsPlaying());
    // Two full passes take 4 s, which leaves 0.5 s in the third; a marker lying exactly on the
    // reached time has fired, hence the fifth call.
    EXPECT_FLOAT_EQ(timeline->time(), 0.5f);
    EXPECT_THAT(recorder->calls, ElementsAre("SkipIntro@0.5", "EndCutScene@1", "SkipIntro@2.5", "EndCutScene@3",
                                             "SkipIntro@4.5"));
    timeline->Stop();
    recorder->calls.clear();
    timeline->wrapMode = TimelineWrapMode::Hold;
    timeline->Play();
    Seconds(3.f);
    EXPECT_TRUE(timeline->IsPlaying());
    EXPECT_FLOAT_EQ(timeline->time(), 2.f);
    EXPECT_FLOAT_EQ(moverZ(), 4.f);
    // One second spent holding the last frame adds no calls: both signals fired once on the way
    // there.
    EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(TimelineTest, AWorldSpaceTrackPlacesAChildWhereverItsParentIs) {
    GameObject& parent = GameObject::Create("rig");
    parent.transform().SetPosition({10.f, 0.f, 0.f});
    Find("mover").transform().SetParent(&parent.transform());
    // The curve's x of 0 now means world x, so under a parent at x = 10 the child needs local x =
    // -10. Evaluate applies this without Play.
    timeline->transformTracks[0].worldSpace = true;
    timeline->SetTime(1.f);
    timeline->Evaluate();
    const Vector3 world = Find("mover").transform().position();
    EXPECT_NEAR(world.x, 0.f, 1e-4f);
    EXPECT_NEAR(world.z, 2.f, 1e-4f);
    EXPECT_NEAR(Find("mover").transform().localPosition().x, -10.f, 1e-4f);
}

TEST_F(TimelineTest, ProbesReadTheTimelineByObjectName) {
    timeline->Play();
    Seconds(0.75f);
    ASSERT_TRUE(Probes::Read("timelineTime.director").has_value());
    EXPECT_TRUE(Probes::Read("timelineTime.director")->Equals("0.75"));
    EXPECT_TRUE(Probes::Read("timelinePlaying.director")->Equals("true"));
    EXPECT_FALSE(Probes::Read("timelineTime.nobody").has_value());
}

TEST_F(TimelineTest, ASignalWithoutItsMethodWarnsNamingIt) {
    // The mover has no component that could offer this method, so the signal finds its receiver
    // but nothing to call.
    timeline->signals.push_back({0.25f, Ref<Object>(&Find("mover")), "OpenTheGates", true});
    LogCapture log;
    timeline->Play();
    Seconds(0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "finds no method 'OpenTheGates' on 'mover'"));
}

TEST_F(TimelineTest, DeactivatingTheTimelineObjectStopsIt) {
    timeline->Play();
    Seconds(0.5f);
    Find("director").SetActive(false);
    EXPECT_FALSE(timeline->IsPlaying());
    // Deactivation acts like Stop, not Pause: the time is back at 0.
    EXPECT_FLOAT_EQ(timeline->time(), 0.f);
}

// Uses the base fixture, so the good cut scene is not loaded and the errors come from this
// document alone.
TEST_F(AnimationFixture, TimelineFieldsReportTheFileObjectAndField) {
    Scene& scene = world.CreateScene("bad", -1);
    const auto result = SceneLoader::LoadDocument(nlohmann::json::parse(R"({"objects": [
        {"id": "director", "components": [{"type": "Timeline",
          "transformTracks": [{"target": "@nobody", "curves": {"position": [[0, 1, 2]]}}],
          "signals": [{"time": "soon", "method": "SkipIntro"}]}]}]})"),
                                                  "cut.json", scene);
    ASSERT_FALSE(result.ok);
    std::string all;
    // One load has to report all three mistakes, so the errors are joined and searched together: a
    // position key with three numbers where the good scene has four, a time given as text, and an
    // unknown target.
    for (const auto& e : result.errors) all += e + "\n";
    EXPECT_THAT(all, ::testing::HasSubstr("cut.json: object 'director', field 'Timeline.transformTracks[0].curves.position[0]'"));
    EXPECT_THAT(all, ::testing::HasSubstr("Timeline.signals[0].time"));
    EXPECT_THAT(all, ::testing::HasSubstr("nobody"));
}

}  // namespace
