// RoutineScheduler: the World's running routines, each owned by a component, resumed once per
// frame in the order they were started when what they wait for has come.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace zw {

class Component;
class World;
struct Time;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first co_await, then keeps it for later frames.
    void start(World& world, Component& owner, const std::string& name, Routine routine);
    // Stops the owner's routines (only those under `name` if given). One that is running right
    // now ends when it next suspends.
    void stop(const Component& owner, const std::string* name);
    // Resumes every routine whose wait is over (phase "routines" of the frame).
    void resumeReady(const Time& time);
    // Ends every routine at once (the world is going).
    void destroyAll();
    // Forgets the entries of routines that ended.
    void dropFinished();
    // Routines still running.
    std::size_t count() const;

private:
    struct Entry {
        const Component* owner;
        std::string name;
        Routine::Handle handle;
        bool stopped = false;
        bool running = false;
    };
    // Resumes one entry and frees its frame if that ended or stopped it.
    static void resume(Entry& e);

    std::vector<std::unique_ptr<Entry>> entries_; // pointers stay put while a routine starts others
};

} // namespace zw
