#pragma once
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

// Runs the routines of every component: each frame it resumes those whose wait is over.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    // Runs the routine at once until its first wait, then keeps it until it ends or is stopped.
    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;
    int CountFor(const Component* owner) const;
    int count() const { return static_cast<int>(entries_.size()); }

    void Tick();
    void Clear();

private:
    struct Entry {
        RoutineId id;
        const Component* owner;
        Routine::Handle root;
        bool stopped = false;
        bool running = false;
    };
    static Routine::Handle Innermost(Routine::Handle root);
    void Resume(size_t index);
    void RemoveFinished();

    std::vector<Entry> entries_;
    int nextId_ = 1;
    bool ticking_ = false;  // removal waits for the end of a tick, so indices stay valid
};

}  // namespace engine
