// Which layers collide: a symmetric 32×32 matrix with every pair on by default.
//
// File form (assets/physics.json): {"ignore": [[a, b], ...]} lists the layer pairs that never
// touch; every pair not listed collides. [a, a] switches a layer off against itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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

    // Reads the file form. On a bad file: false, an error naming the file and the bad entry,
    // and the matrix is left as it was.
    bool loadFile(const std::string& path, std::string* error);
    bool parse(const std::string& text, const std::string& fileName, std::string* error);

private:
    std::array<std::uint32_t, kLayerCount> rows_{};
};

} // namespace zw
