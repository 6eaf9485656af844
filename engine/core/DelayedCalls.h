#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Identifies a delayed call by the member function it calls, so it can be cancelled by name.
struct InvokeKey {
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    bool operator==(const InvokeKey&) const = default;

    template <class T>
    static InvokeKey Of(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(bytes), "unexpected member pointer size");
        InvokeKey key;
        std::memcpy(key.bytes.data(), &method, sizeof(method));
        return key;
    }
};

// Delayed calls of every component, in game time. They keep running while their component is
// disabled (only cancelling or destroying the component ends them), as designers expect.
class DelayedCalls {
public:
    void Schedule(const Object* owner, InvokeKey key, std::function<void()> call, float delay,
                  float repeatRate = -1.f);
    void Cancel(const Object* owner, const InvokeKey& key);
    void CancelAll(const Object* owner);
    bool IsPending(const Object* owner, const InvokeKey& key) const;
    bool IsPending(const Object* owner) const;
    void Tick(float now);
    void Clear() { calls_.clear(); }

private:
    struct Call {
        const Object* owner;
        std::weak_ptr<ObjectHandle> alive;
        InvokeKey key;
        std::function<void()> call;
        float due;
        float repeatRate;
        bool cancelled = false;
        long order;
    };
    std::vector<Call> calls_;
    long nextOrder_ = 0;
};

}  // namespace engine
