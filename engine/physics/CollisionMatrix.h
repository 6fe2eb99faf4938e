// Which layers collide: a symmetric 32×32 matrix with every pair on by default. Read from
// assets/physics.json with the layers' names (PhysicsSettings.h).
#pragma once

#include <array>
#include <cstdint>

namespace zw {

inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

class CollisionMatrix {
public:
    CollisionMatrix() { rows_.fill(kAllLayers); }

    bool collides(int a, int b) const { return (rows_[a & 31] >> (b & 31)) & 1u; }
    void set(int a, int b, bool collide);
    // Bit i set: layer `layer` collides with layer i.
    std::uint32_t mask(int layer) const { return rows_[layer & 31]; }
    bool operator==(const CollisionMatrix&) const = default;

private:
    std::array<std::uint32_t, kLayerCount> rows_{};
};

} // namespace zw
