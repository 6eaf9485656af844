#pragma once
#include <array>
#include <vector>

#include "src/services/AdProvider.h"

// An advert network that does what a test tells it: fill or no fill, a load delay, a show that fails,
// an advert the player closes before it pays. Every show is recorded with its placement text.
class ScriptedAdProvider : public AdProvider {
public:
    struct Script {
        bool fill = true;
        bool appOpenFill = false;
        float loadDelay = 0.f;    // real seconds from a load request to its answer
        float showSeconds = 0.f;  // how long an advert plays (at least one frame)
        bool failShow = false;
        bool closeEarly = false;  // closed without the reward
    };
    Script script;
    std::vector<std::string> shown;  // placement texts, in order

    const char* tag() const override { return "[Scripted]"; }
    void Initialize(std::function<void(bool, const std::string&)> done) override;
    void Load(AdKind kind) override;
    bool IsReady(AdKind kind) const override;
    void Show(AdKind kind, const std::string& placement) override;
    void Tick(float unscaledDeltaTime) override;

private:
    struct Slot {
        bool ready = false;
        bool loading = false;
        float loadLeft = 0.f;
    };
    std::array<Slot, 3> slots_;
    bool playing_ = false;
    AdKind playingKind_ = AdKind::Rewarded;
    float playLeft_ = 0.f;
    int playFrames_ = 0;

    Slot& slot(AdKind kind) { return slots_[static_cast<int>(kind)]; }
    void Answer(AdKind kind);
};
