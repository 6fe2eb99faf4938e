// LayerNames: the names a game gives its physics layers ("default", "car", "track", "debris"),
// so scene files and the layer matrix can say "debris" where the code says 10. Loaded from
// assets/physics.json with the matrix (PhysicsSettings.h); the World's table is
// PhysicsWorld::layerNames().
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/physics/CollisionMatrix.h"

namespace zw {

class LayerNames {
public:
    // Names `layer` (0-31). False and `error` for a layer out of range, an empty name, a name
    // already given to another layer, or a layer that already has a name.
    bool add(std::string_view name, int layer, std::string* error);

    // The layer called `name`, or nullopt.
    std::optional<int> find(std::string_view name) const;
    // The same, for data: on an unknown name nullopt and an error naming it and the known ones,
    // e.g. `unknown layer "debirs" (the layers are default 0, car 8, track 9, debris 10)`.
    std::optional<int> layerByName(std::string_view name, std::string* error) const;
    // The name of `layer`, or "" when it has none.
    const std::string& nameOf(int layer) const;

    bool operator==(const LayerNames&) const = default;

private:
    std::array<std::string, kLayerCount> names_{};
};

} // namespace zw
