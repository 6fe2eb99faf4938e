/*
 * Records in a routine's promise what each wait is for and the frame it began in, which the
 * scheduler later tests. An exception that escapes a routine is logged here and goes no further.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace zw {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        log("routine ended by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    frame = world ? world->time().frameCount : 0;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::Seconds;
    frame = world ? world->time().frameCount : 0;
    // With now at 10 and w.seconds at 0.5, this is 10.5.
    until = (world ? world->time().now : 0.0f) + w.seconds;
    return {};
}

} // namespace zw
