#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Timeline;
}

// The studio's logo clip, played the way a film would be: the logo scene asks it to prepare, hears
// when it is ready, plays it and hears its end or an error. The clip itself is a timeline of the
// scene (the door, its lights, the sound cues) plus the tween animations of the objects in `animated`,
// which start with it (the title's fade and scale, the curtain). A tap, a click or a key ends it early.
class LogoClip : public engine::Component {
public:
    engine::Ref<engine::Timeline> timeline;           // scene data
    std::vector<engine::Ref<engine::GameObject>> animated;  // scene data: their TweenAnimations start with the clip
    bool skippable = true;                             // scene data

    std::function<void(LogoClip&)> prepareCompleted;
    std::function<void(LogoClip&)> loopPointReached;  // the end of the clip, or a skip
    std::function<void(LogoClip&, const std::string& message)> errorReceived;

    // Checks the clip and reports prepareCompleted on the next frame, or errorReceived.
    void Prepare();
    // Starts a prepared clip from the beginning; an unprepared one reports an error instead.
    void Play();
    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }

    void Update() override;

private:
    // What keeps the clip from playing, or nothing when it can play.
    std::optional<std::string> Problem() const;
    engine::Routine ReportPrepared();
    static bool SkipPressed();
    void Finish();
    void Fail(const std::string& message);

    bool prepared_ = false;
    bool playing_ = false;
};
