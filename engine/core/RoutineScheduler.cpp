/*
 * Owns the running coroutines and decides when each continues. A routine runs at once when
 * started, then stays suspended until a pass finds its recorded wait satisfied. Finished or
 * stopped coroutines are destroyed straight away, but their emptied entries remain until the end
 * of a pass, so indexes hold while routines start or stop others.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace zw {

RoutineScheduler::~RoutineScheduler() { destroyAll(); }

void RoutineScheduler::resume(Entry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    // Checks stopped too, because the routine may have stopped itself while it ran.
    if (e.handle && (e.handle.done() || e.stopped)) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::start(World& world, Component& owner, const std::string& name, Routine routine) {
    if (!routine.valid()) return;
    Routine::Handle h = routine.release();
    h.promise().world = &world;
    // The entry lives on the heap, so references to it survive when the list grows during a
    // resume.
    entries_.push_back(std::make_unique<Entry>(Entry{&owner, name, h}));
    resume(*entries_.back());
}

void RoutineScheduler::stop(const Component& owner, const std::string* name) {
    for (auto& e : entries_) {
        // A null name matches all of the owner's routines.
        if (e->owner != &owner || !e->handle || (name && e->name != *name)) continue;
        e->stopped = true;
        if (!e->running) { // a running routine is destroyed when it next suspends
            e->handle.destroy();
            e->handle = {};
        }
    }
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return e->handle && !e->stopped; }));
}

void RoutineScheduler::resumeReady(const Time& time) {
    using Wait = Routine::promise_type::Wait;
    // By index: a routine may start others, which join the end of the list.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.handle || e.stopped || e.running) continue;
        auto& waiting = e.handle.promise();
        bool ready = false;
        switch (waiting.wait) {
        case Wait::None:
        // A wait begun in frame 7 is not ready while frameCount is 7, and is at 8.
        case Wait::Frame: ready = time.frameCount > waiting.frame; break;
        case Wait::Seconds: ready = time.frameCount > waiting.frame && time.now >= waiting.until; break;
        case Wait::Operation: ready = !waiting.op || waiting.op->done; break;
        }
        if (!ready) continue;
        // Cleared before resuming, since the routine's next co_await writes these same fields and
        // a finished routine's promise is destroyed.
        waiting.wait = Wait::None;
        waiting.frame = time.frameCount;
        waiting.op.reset();
        resume(e);
    }
    dropFinished();
}

void RoutineScheduler::destroyAll() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
    entries_.clear();
}

void RoutineScheduler::dropFinished() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->handle && !e->running; });
}

} // namespace zw
