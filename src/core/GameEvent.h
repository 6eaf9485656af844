#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// One kind of game event with typed arguments, for listeners whose order does not matter (music,
// analytics, hints, the tutorial, the enemy's hearing). A listener added or removed while the event is
// being raised takes effect from the next raise.
template <class... Args>
class GameEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        listeners_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void Unsubscribe(int id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    void Raise(Args... args) const {
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& listener : snapshot)
            if (Subscribed(listener.id)) listener.handler(args...);
    }
    size_t listenerCount() const { return listeners_.size(); }
    void Clear() { listeners_.clear(); }

private:
    struct Listener {
        int id;
        Handler handler;
    };
    bool Subscribed(int id) const {
        return std::any_of(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    }

    std::vector<Listener> listeners_;
    int lastId_ = 0;
};

// A subscription that ends with its owner (hold it as a member of the listening component).
class GameEventSubscription {
public:
    GameEventSubscription() = default;
    template <class... Args>
    GameEventSubscription(GameEvent<Args...>& event, typename GameEvent<Args...>::Handler handler)
        : unsubscribe_([&event, id = event.Subscribe(std::move(handler))] { event.Unsubscribe(id); }) {}
    GameEventSubscription(GameEventSubscription&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, {})) {}
    GameEventSubscription& operator=(GameEventSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            unsubscribe_ = std::exchange(other.unsubscribe_, {});
        }
        return *this;
    }
    GameEventSubscription(const GameEventSubscription&) = delete;
    GameEventSubscription& operator=(const GameEventSubscription&) = delete;
    ~GameEventSubscription() { Reset(); }

    void Reset() {
        if (unsubscribe_) std::exchange(unsubscribe_, {})();
    }

private:
    std::function<void()> unsubscribe_;
};
