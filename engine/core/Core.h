// The core at a glance (include what you use; this header pulls in all of it).
//
// The world
//   World              owns every object, runs the frame, hands out systems: frame(dt), time(),
//                      random(), create, spawn, destroy, destroyAfter, keepAcrossLoads
//   world.find(name) / findWithTag(tag)   active objects by name or tag, from indexes
//   world.live<T>()    active and enabled components of type T, kept as they change
//   world.system<T>()  an engine service (Input, PhysicsWorld, SceneManager, ...), or null
//   System             base of those services: pollInput, physicsStep, render, endFrame
//   Time               delta, unscaledDelta, fixedDelta, scale, now, frameCount
//   Random             the seedable generator: range(lo, hi), value()
// Objects and components
//   SceneObject        name, tag, layer, setActive, transform(), add<T>(), get<T>(),
//                      getInChildren<T>(), getInParent<T>(), findChild("a/b")
//   Transform          local and world pose, parent and children, lookAt, toLocalPoint
//   Component          hooks onCreate ... onDestroy (see Component.h for when each runs),
//                      object(), world(), get<T>(), setEnabled, startRoutine
//   ZW_COMPONENT(T)    first line of every component class; reflect(r) lists its fields
//   Reflect            r.field("name", value), r.method("Name", &T::Name) for wiring
//   Ref<T>             handle to an object or component that reads empty once it is gone
//   Watched<T>         a field that tells its component when it is given a new value
// Routines
//   Routine            a coroutine resumed once per frame: co_await nextFrame(),
//                      waitSeconds(s) of game time, or a shared_ptr<AsyncOperation>
// Data and messages
//   Asset<T>           shared read-only file data (materials, sounds, pictures, meshes)
//   TypeRegistry       component types by name, for scene files: global().add<T>()
//   log(line)          one line to the debug log; Log::contains(text) for tests
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Watched.h"
#include "engine/core/World.h"
