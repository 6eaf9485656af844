/*
 * Plays the part of an advert network by following the values in script. Load fills the slot of
 * one kind, either at once or through Tick after a delay; Show uses up a ready slot, and Tick
 * later reports the advert's end. Results leave through events_, so Tick has to keep running for
 * delayed loads and for adverts to finish.
 */
#include "src/services/ScriptedAdProvider.h"

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::AppOpen: return "AppOpen";
        case AdKind::Rewarded: return "Rewarded";
        case AdKind::RewardedInterstitial: return "RewardedInterstitial";
    }
    return "?";
}

void ScriptedAdProvider::Initialize(std::function<void(bool, const std::string&)> done) { done(true, ""); }

void ScriptedAdProvider::Load(AdKind kind) {
    Slot& s = slot(kind);
    if (s.ready || s.loading) return;
    s.loading = true;
    s.loadLeft = script.loadDelay;
    // Without a delay the answer is reported before Load returns.
    if (s.loadLeft <= 0.f) Answer(kind);
}

void ScriptedAdProvider::Answer(AdKind kind) {
    Slot& s = slot(kind);
    s.loading = false;
    const bool fills = kind == AdKind::AppOpen ? script.appOpenFill : script.fill;
    s.ready = fills;
    if (fills)
        Report(events_.loaded, kind);
    else
        Report(events_.loadFailed, kind, "no fill");
}

bool ScriptedAdProvider::IsReady(AdKind kind) const { return slots_[static_cast<int>(kind)].ready; }

void ScriptedAdProvider::Show(AdKind kind, const std::string& placement) {
    Slot& s = slot(kind);
    if (playing_ || !s.ready || script.failShow) {
        // A refused show keeps the slot's state, so a loaded advert stays ready.
        Report(events_.openFailed, kind, playing_ ? "an advert is playing" : s.ready ? "show failed" : "not loaded");
        return;
    }
    s.ready = false;
    shown.push_back(placement);
    playing_ = true;
    playingKind_ = kind;
    playLeft_ = script.showSeconds;
    playFrames_ = 0;
    Report(events_.opened, kind);
}

void ScriptedAdProvider::Tick(float dt) {
    for (int k = 0; k < 3; ++k) {
        Slot& s = slots_[k];
        if (!s.loading) continue;
        s.loadLeft -= dt;
        if (s.loadLeft <= 0.f) Answer(static_cast<AdKind>(k));
    }
    if (!playing_) return;
    playLeft_ -= dt;
    if (++playFrames_ < 1 || playLeft_ > 0.f) return;
    playing_ = false;
    // The reward is reported before the close, so a listener of closed already knows whether it
    // was earned.
    if (!script.closeEarly) Report(events_.earned, playingKind_);
    Report(events_.closed, playingKind_);
}
