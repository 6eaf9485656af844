#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void DelayedCalls::Schedule(const Object* owner, InvokeKey key, std::function<void()> call, float delay,
                            float repeatRate) {
    calls_.push_back({owner, owner->handle(), key, std::move(call), Time::time + std::max(0.f, delay),
                      repeatRate, false, nextOrder_++});
}

void DelayedCalls::Cancel(const Object* owner, const InvokeKey& key) {
    for (Call& c : calls_)
        if (c.owner == owner && c.key == key) c.cancelled = true;
}

void DelayedCalls::CancelAll(const Object* owner) {
    for (Call& c : calls_)
        if (c.owner == owner) c.cancelled = true;
}

bool DelayedCalls::IsPending(const Object* owner, const InvokeKey& key) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner == owner && c.key == key && !c.cancelled; });
}

bool DelayedCalls::IsPending(const Object* owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner == owner && !c.cancelled; });
}

// Due calls run in the order they fell due (then in the order they were made). A call may schedule
// or cancel others; new ones wait at least until the next tick.
void DelayedCalls::Tick(float now) {
    std::vector<std::pair<float, long>> due;  // (due time, order made)
    for (const Call& c : calls_)
        if (!c.cancelled && c.due <= now) due.emplace_back(c.due, c.order);
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        const long order = entry.second;
        auto it = std::find_if(calls_.begin(), calls_.end(), [o = order](const Call& c) { return c.order == o; });
        if (it == calls_.end() || it->cancelled) continue;
        const auto alive = it->alive.lock();
        if (!alive || !alive->object) {
            it->cancelled = true;
            continue;
        }
        std::function<void()> call = it->call;
        if (it->repeatRate > 0.f) {
            it->due += it->repeatRate;
            if (it->due <= now) it->due = now + it->repeatRate;  // never fire twice in a frame
        } else {
            it->cancelled = true;
        }
        call();
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
                 calls_.end());
}

}  // namespace engine
