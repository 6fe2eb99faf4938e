// Mat4: a 4×4 matrix for the renderer, column-major as GL wants it (m[col*4 + row]).
// Points are columns: world = M · local.
#pragma once

#include <array>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace zw {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

    static Mat4 identity() { return {}; }
    // Translation · rotation · scale.
    static Mat4 trs(const Vec3& t, const Quat& r, const Vec3& s);
    // World-to-view for a camera placed at `position` turned by `rotation` (looks along +z).
    static Mat4 view(const Vec3& position, const Quat& rotation);
    // Left-handed perspective: view z in [near, far] maps to clip z in [-w, w].
    // `fovY` is the vertical field of view in degrees.
    static Mat4 perspective(float fovY, float aspect, float nearClip, float farClip);
    // Pixels (origin bottom-left) to clip space.
    static Mat4 ortho(float left, float right, float bottom, float top);

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(const Vec3& p) const; // w assumed 1, no divide
    Vec3 transformDirection(const Vec3& d) const;
    // x, y, z, w of M · (p, 1).
    std::array<float, 4> transform4(const Vec3& p) const;
    // Inverse-transpose of the upper 3×3 (normals), as three columns.
    std::array<float, 9> normalMatrix() const;
};

} // namespace zw
