#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/CoroutineCompat.h"
#include "engine/core/Time.h"

namespace engine {

// A routine: a timed sequence written as a C++20 coroutine, resumed by the world once per frame
// (after Update) when what it waits for is ready. A component owns the routines it starts.
//
//   Routine Door::Open() { co_await WaitForSeconds(0.5f); ... }
//   StartCoroutine(Open());
//
// `co_await OtherRoutine()` runs the other routine inside this one and continues when it ends.
class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct promise_type {
        std::function<bool()> ready;  // what the innermost suspension waits for; empty = next resume
        Handle parent;                // the routine awaiting this one
        Handle child;                 // the routine this one awaits

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(Handle self) noexcept {
                Handle parent = self.promise().parent;
                if (!parent) return coro::noop_coroutine();
                parent.promise().child = Handle();
                return parent;
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it at once, nested, until it finishes.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    coro::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
        awaiting.promise().child = handle_;
        awaiting.promise().ready = nullptr;
        handle_.promise().parent = awaiting;
        return handle_;
    }
    void await_resume() noexcept {}

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Base of the waits: sets the predicate that the scheduler polls before resuming.
struct WaitCondition {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) { h.promise().ready = std::move(predicate); }
    void await_resume() const {}
};

// Resume on the next frame.
inline WaitCondition NextFrame() {
    const int frame = Time::frameCount;
    return {[frame] { return Time::frameCount > frame; }};
}

// Resume after `seconds` of game time; a time scale of 0 holds it.
inline WaitCondition WaitForSeconds(float seconds) {
    const float until = Time::time + seconds;
    const int frame = Time::frameCount;
    return {[until, frame] { return Time::frameCount > frame && Time::time >= until; }};
}

// Resume after `seconds` of real time, whatever the time scale.
inline WaitCondition WaitForSecondsRealtime(float seconds) {
    const float until = Time::unscaledTime + seconds;
    const int frame = Time::frameCount;
    return {[until, frame] { return Time::frameCount > frame && Time::unscaledTime >= until; }};
}

// Resume on the first frame the predicate is true (checked once per frame, from the next one).
inline WaitCondition WaitUntil(std::function<bool()> predicate) {
    const int frame = Time::frameCount;
    return {[frame, predicate = std::move(predicate)] { return Time::frameCount > frame && predicate(); }};
}

inline WaitCondition WaitWhile(std::function<bool()> predicate) {
    return WaitUntil([predicate = std::move(predicate)] { return !predicate(); });
}

// A one-shot answer that a routine can await: a popup sets it, the awaiting routine resumes with it.
//   Completion<bool> answer; ... bool accepted = co_await answer;   elsewhere: answer.Set(true);
template <class T>
class Completion {
public:
    Completion() : state_(std::make_shared<std::optional<T>>()) {}
    void Set(T value) {
        if (!state_->has_value()) *state_ = std::move(value);
    }
    bool IsDone() const { return state_->has_value(); }
    const T& value() const { return **state_; }
    void Reset() { state_->reset(); }

    bool await_ready() const { return IsDone(); }
    void await_suspend(Routine::Handle h) {
        auto state = state_;
        h.promise().ready = [state] { return state->has_value(); };
    }
    T await_resume() const { return **state_; }

private:
    std::shared_ptr<std::optional<T>> state_;
};

// Identifies a started routine, to stop it or to wait for it.
struct RoutineId {
    int value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
