/*
 * Keeps two tracks, the current clip and the one fading out behind it. Starting or changing a
 * playlist looks it up in the bank and ends in PlayClip, which moves the current track to the
 * outgoing slot and starts a new voice. Update then advances the volume fade, the cross-fade and
 * the clip position, and calls PlayClip again near a clip's end. Voice gains come from GainOf, so
 * a change to one of its factors is heard only after RefreshGains.
 */
#include "engine/audio/PlaylistController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioManager.h"

namespace engine {

bool PlaylistController::StartPlaylist(std::string_view name) {
    if (name == playlistName_ && isPlaying()) return true;
    return ChangePlaylist(name, true);
}

bool PlaylistController::ChangePlaylist(std::string_view name, bool playFirstClip) {
    const PlaylistDef* playlist = manager_.bank().FindPlaylist(name);
    if (!playlist) {
        manager_.ReportMissing(AudioManager::kMissingPlaylistWarning, name);
        return false;
    }
    if (playlist == playlist_ && !playFirstClip && isPlaying()) return true;
    // Every clip of the list now, so the next one never costs a frame mid-game.
    manager_.PreloadPlaylist(name);
    playlist_ = playlist;
    playlistName_ = playlist->name;
    int index = 0;
    // The draw is used directly as an index, so the upper bound of Range has to be exclusive: 4
    // clips give 0 to 3.
    if (!playFirstClip && playlist->shuffle && playlist->clips.size() > 1)
        index = manager_.random().Range(0, static_cast<int>(playlist->clips.size()));
    // From silence a playlist starts at once (the volume fade is the caller's); over music it cross-fades.
    return PlayClip(index, current_.voice ? playlist->crossfade : 0.f);
}

bool PlaylistController::PlayClip(int index, float fadeIn) {
    const MusicClipDef* clip = manager_.bank().FindClip(playlist_->clips[static_cast<size_t>(index)]);
    if (!clip) return false;  // the bank's validation reports it
    float length = 0.f;
    const AudioBufferId buffer = manager_.BufferFor(*clip, &length);
    if (!buffer) return false;

    // There is one slot for a track fading out, so a track still fading from an earlier change is
    // cut short here.
    Release(outgoing_);
    if (current_.voice) {
        outgoing_ = current_;
        // A 2 second cross-fade gives -0.5 per second. Without a fade time the speed is so steep
        // that the next update's step takes the fade below zero and releases the track.
        outgoing_.fadeSpeed = fadeIn > 0.f ? -1.f / fadeIn : -1e9f;
        current_ = Track{};
    }
    Track track;
    track.clip = clip->name;
    track.clipVolume = clip->volume;
    track.length = length;
    // Only a looping playlist of one clip loops in the backend; a longer one comes round through
    // NextIndex, which needs each clip to end.
    track.loops = playlist_->loop && playlist_->clips.size() == 1;
    track.fade = fadeIn > 0.f ? 0.f : 1.f;
    track.fadeSpeed = fadeIn > 0.f ? 1.f / fadeIn : 0.f;

    VoiceStart start;
    start.sound = clip->name;
    start.bus = "music";
    start.music = true;
    start.buffer = buffer;
    start.gain = GainOf(track);
    start.loop = track.loops;
    track.voice = manager_.backend().Play(start);
    if (!track.voice) return false;
    index_ = index;
    current_ = std::move(track);
    // A clip started while music is paused must be paused too. The new track's backendPaused is
    // false, so the call reaches the backend.
    ApplyPause();
    return true;
}

int PlaylistController::NextIndex() const {
    const int count = static_cast<int>(playlist_->clips.size());
    if (playlist_->shuffle && count > 1) {
        // Draws from one clip fewer and skips over the current one, so a shuffle never repeats a
        // clip back to back. With 4 clips and index_ 1, draws 0, 1, 2 become 0, 2, 3.
        int next = manager_.random().Range(0, count - 1);
        if (next >= index_) ++next;
        return next;
    }
    if (index_ + 1 < count) return index_ + 1;
    return playlist_->loop ? 0 : -1;
}

void PlaylistController::StopPlaylist() {
    Release(current_);
    Release(outgoing_);
}

// Unlike StopPlaylist, this also forgets playlist_, a pointer into the bank, so nothing refers to
// the bank's entry afterwards.
void PlaylistController::StopVoices() {
    StopPlaylist();
    playlist_ = nullptr;
    playlistName_.clear();
}

void PlaylistController::PausePlaylist() {
    paused_ = true;
    ApplyPause();
}

void PlaylistController::UnpausePlaylist() {
    paused_ = false;
    ApplyPause();
}

void PlaylistController::FadeToVolume(float target, float seconds, std::function<void()> onComplete) {
    target = std::clamp(target, 0.f, 1.f);
    fadeDone_ = std::move(onComplete);
    if (seconds <= 0.f) {
        volume_ = target;
        fading_ = true;  // completes (and calls back) on the next update, like any other fade
        fadeFrom_ = fadeTo_ = target;
        fadeTime_ = 0.f;
        fadeElapsed_ = 0.f;
        RefreshGains();
        return;
    }
    fading_ = true;
    // Starting from the present volume lets a fade that replaces another continue without a jump.
    fadeFrom_ = volume_;
    fadeTo_ = target;
    fadeTime_ = seconds;
    fadeElapsed_ = 0.f;
}

void PlaylistController::SetPlaylistVolume(float volume) {
    fading_ = false;
    fadeDone_ = nullptr;
    volume_ = std::clamp(volume, 0.f, 1.f);
    RefreshGains();
}

float PlaylistController::GainOf(const Track& track) const {
    return std::clamp(track.clipVolume * track.fade * volume_ * manager_.playlistMasterVolume(), 0.f, 1.f);
}

void PlaylistController::RefreshGains() {
    for (Track* track : {&current_, &outgoing_})
        if (track->voice) manager_.backend().SetGain(track->voice, GainOf(*track));
}

void PlaylistController::Release(Track& track) {
    if (track.voice) manager_.backend().Stop(track.voice);
    track = Track{};
}

void PlaylistController::ApplyPause(Track& track) {
    if (!track.voice) return;
    const bool pause = paused_ || manager_.everythingPaused() || manager_.playlistsPaused();
    // backendPaused remembers what the backend was last told, so lifting one of several pauses
    // sends no Resume while another still holds.
    if (pause == track.backendPaused) return;
    track.backendPaused = pause;
    if (pause) manager_.backend().Pause(track.voice);
    else manager_.backend().Resume(track.voice);
}

void PlaylistController::ApplyPause() {
    ApplyPause(current_);
    ApplyPause(outgoing_);
}

void PlaylistController::Update(float dt, std::vector<std::function<void()>>& due) {
    const bool paused = paused_ || manager_.everythingPaused() || manager_.playlistsPaused();
    // A pause freezes everything below, including a volume fade, whose completion callback then
    // waits too.
    if (paused) return;
    if (fading_) {
        fadeElapsed_ += dt;
        // Fading from 1 to 0.2 in 4 seconds, t is 0.25 after one second and the volume 0.8. A fade
        // time of 0 skips the division and completes at once.
        const float t = fadeTime_ > 0.f ? std::min(1.f, fadeElapsed_ / fadeTime_) : 1.f;
        volume_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
        if (t >= 1.f) {
            fading_ = false;
            // The callback is queued after fading_ is cleared and is not called here, so it cannot
            // start another fade in the middle of this step.
            if (fadeDone_) due.push_back(std::move(fadeDone_));
            fadeDone_ = nullptr;
        }
    }
    if (outgoing_.voice) {
        outgoing_.fade += outgoing_.fadeSpeed * dt;
        if (outgoing_.fade <= 0.f || !manager_.backend().IsPlaying(outgoing_.voice)) Release(outgoing_);
    }
    if (current_.voice) {
        current_.elapsed += dt;
        if (current_.fadeSpeed > 0.f) {
            current_.fade = std::min(1.f, current_.fade + current_.fadeSpeed * dt);
            if (current_.fade >= 1.f) current_.fadeSpeed = 0.f;
        }
        const bool ended = !manager_.backend().IsPlaying(current_.voice);
        // With a 2 second cross-fade, a 60 second clip hands over at 58 seconds. A 3 second clip
        // is limited to half its length and hands over at 1.5, so it is not fading for its whole
        // duration.
        const bool nearEnd = !current_.loops && playlist_ && current_.length - current_.elapsed <= std::min(playlist_->crossfade, 0.5f * current_.length);
        if (ended || nearEnd) {
            // On the last clip of a list that does not loop there is no next index, so the clip
            // plays on to its real end and only then is released.
            const int next = playlist_ ? NextIndex() : -1;
            if (next >= 0) PlayClip(next, ended ? 0.f : playlist_->crossfade);
            else if (ended) Release(current_);
        }
    }
    RefreshGains();
}

}  // namespace engine
