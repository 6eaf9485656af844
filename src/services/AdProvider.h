#pragma once
#include <functional>
#include <string>

// The advert network behind MediationManager: it loads adverts of three kinds, says which are ready,
// shows one for a placement text and reports what happened. Events arrive on the main thread.
enum class AdKind { AppOpen, Rewarded, RewardedInterstitial };

const char* AdKindName(AdKind kind);

struct AdEvents {
    std::function<void(AdKind)> loaded;
    std::function<void(AdKind, const std::string& error)> loadFailed;
    std::function<void(AdKind)> opened;
    std::function<void(AdKind, const std::string& error)> openFailed;
    std::function<void(AdKind)> closed;
    std::function<void(AdKind)> earned;
};

class AdProvider {
public:
    virtual ~AdProvider() = default;

    virtual const char* tag() const = 0;
    // Starts the network; `done` reports success or the error text, possibly later.
    virtual void Initialize(std::function<void(bool ok, const std::string& error)> done) = 0;
    virtual void Load(AdKind kind) = 0;
    virtual bool IsReady(AdKind kind) const = 0;
    virtual void Show(AdKind kind, const std::string& placement) = 0;
    // Pumped once a frame with real seconds: the adverts run while the game's time stands still.
    virtual void Tick(float unscaledDeltaTime) { (void)unscaledDeltaTime; }

    void SetEvents(AdEvents events) { events_ = std::move(events); }

protected:
    void Report(const std::function<void(AdKind)>& event, AdKind kind) const {
        if (event) event(kind);
    }
    void Report(const std::function<void(AdKind, const std::string&)>& event, AdKind kind,
                const std::string& error) const {
        if (event) event(kind, error);
    }
    AdEvents events_;
};
