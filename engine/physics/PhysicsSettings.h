// PhysicsSettings: what assets/physics.json holds, the layers' names and which layer pairs
// collide. PhysicsWorld::loadSettings reads it into the World's physics.
//
// File form:
//     {"layers": {"default": 0, "car": 8, "track": 9, "debris": 10},
//      "ignore": [["debris", "car"], [31, 31]], "sleepAfter": 0.5}
// "layers" (optional) names layers 0-31, one name per layer. "ignore" (optional) lists the
// layer pairs that never touch, each side a name from "layers" or a layer number; every pair
// not listed collides, and [a, a] switches a layer off against itself. "sleepAfter" (optional,
// 0.05-10 seconds, default 2) is how long a moving body must rest before it falls asleep: debris
// that has come to rest stops costing contacts that much sooner.
#pragma once

#include <string>

#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/LayerNames.h"

namespace zw {

struct PhysicsSettings {
    LayerNames layers;
    CollisionMatrix matrix;
    float sleepAfter = 2.0f;

    // On a bad file: false, an error naming the file and the bad entry, and the settings are
    // left as they were.
    bool loadFile(const std::string& path, std::string* error);
    bool parse(const std::string& text, const std::string& fileName, std::string* error);
};

} // namespace zw
