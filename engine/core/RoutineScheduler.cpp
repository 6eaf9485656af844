#include "engine/core/RoutineScheduler.h"

#include <algorithm>

namespace engine {

RoutineScheduler::~RoutineScheduler() { Clear(); }

Routine::Handle RoutineScheduler::Innermost(Routine::Handle root) {
    Routine::Handle leaf = root;
    while (leaf.promise().child) leaf = leaf.promise().child;
    return leaf;
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    const RoutineId id{nextId_++};
    entries_.push_back({id, owner, routine.Release()});
    Resume(entries_.size() - 1);
    RemoveFinished();
    return id;
}

// The entry may move while the routine runs (it can start others), so it is found again by id.
void RoutineScheduler::Resume(size_t index) {
    const RoutineId id = entries_[index].id;
    Routine::Handle root = entries_[index].root;
    entries_[index].running = true;
    Routine::Handle leaf = Innermost(root);
    leaf.promise().ready = nullptr;
    leaf.resume();
    for (Entry& entry : entries_) {
        if (entry.id == id) {
            entry.running = false;
            break;
        }
    }
}

void RoutineScheduler::Tick() {
    // Routines started during this tick wait for the next one, like everything started this frame.
    const size_t count = entries_.size();
    ticking_ = true;
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.stopped || entry.root.done()) continue;
        Routine::Handle leaf = Innermost(entry.root);
        const auto& ready = leaf.promise().ready;
        if (ready && !ready()) continue;
        Resume(i);
    }
    ticking_ = false;
    RemoveFinished();
}

void RoutineScheduler::Stop(RoutineId id) {
    for (Entry& entry : entries_)
        if (entry.id == id) entry.stopped = true;
    RemoveFinished();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (Entry& entry : entries_)
        if (entry.owner == owner) entry.stopped = true;
    RemoveFinished();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (const Entry& entry : entries_)
        if (entry.id == id) return !entry.stopped && !entry.root.done();
    return false;
}

int RoutineScheduler::CountFor(const Component* owner) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [owner](const Entry& e) {
        return e.owner == owner && !e.stopped && !e.root.done();
    }));
}

// A routine that stops itself is destroyed once it has suspended, never while it runs.
void RoutineScheduler::RemoveFinished() {
    if (ticking_) return;
    std::vector<Routine::Handle> dead;
    auto keep = std::remove_if(entries_.begin(), entries_.end(), [&dead](const Entry& entry) {
        if (entry.running) return false;
        if (!entry.stopped && !entry.root.done()) return false;
        dead.push_back(entry.root);
        return true;
    });
    entries_.erase(keep, entries_.end());
    // Destroying a frame can run destructors that stop other routines; the list is already consistent.
    for (Routine::Handle handle : dead) handle.destroy();
}

void RoutineScheduler::Clear() {
    std::vector<Entry> entries;
    entries.swap(entries_);
    for (Entry& entry : entries) entry.root.destroy();
}

}  // namespace engine
