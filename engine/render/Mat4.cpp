/*
 * Builds the renderer's matrices and applies them to points, directions and normals. The builders
 * fill columns so that a product reads right to left: projection · view · world carries a mesh
 * point to clip space. Nothing here divides by w; a caller projecting a point takes all four
 * values from transform4 and divides itself.
 */
#include "engine/render/Mat4.h"

#include <cmath>

namespace zw {

// Each column is where a local axis lands: the rotated unit axis times its scale. Local (1, 0, 0)
// therefore ends at t + cx.
Mat4 Mat4::trs(const Vec3& t, const Quat& r, const Vec3& s) {
    const Vec3 cx = r * Vec3::right() * s.x;
    const Vec3 cy = r * Vec3::up() * s.y;
    const Vec3 cz = r * Vec3::forward() * s.z;
    Mat4 o;
    o.m = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
    return o;
}

Mat4 Mat4::view(const Vec3& position, const Quat& rotation) {
    // The inverse of a rigid placement: transpose the rotation, rotate back the translation.
    const Vec3 r = rotation * Vec3::right();
    const Vec3 u = rotation * Vec3::up();
    const Vec3 f = rotation * Vec3::forward();
    Mat4 o;
    // For an unturned camera at (0, 0, -10) the last z entry is 10, so the world origin lies 10
    // units ahead.
    o.m = {r.x, u.x, f.x, 0, r.y, u.y, f.y, 0, r.z, u.z, f.z, 0,
           -Vec3::dot(r, position), -Vec3::dot(u, position), -Vec3::dot(f, position), 1};
    return o;
}

Mat4 Mat4::perspective(float fovY, float aspect, float nearClip, float farClip) {
    const float f = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
    Mat4 o;
    o.m.fill(0);
    o.at(0, 0) = f / aspect;
    o.at(1, 1) = f;
    // With near 1 and far 3 this entry is 2 and the next -3: z = 1 gives -1 with w = 1, z = 3
    // gives 3 with w = 3, so depth runs from -1 to 1 after the divide.
    o.at(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    o.at(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
    o.at(3, 2) = 1.0f;
    return o;
}

Mat4 Mat4::ortho(float left, float right, float bottom, float top) {
    Mat4 o;
    // Left maps to -1 and right to 1: over 0 … 1280, pixel 640 lands on 0. Entries not set here
    // keep their identity values, so w stays 1.
    o.at(0, 0) = 2.0f / (right - left);
    o.at(1, 1) = 2.0f / (top - bottom);
    o.at(2, 2) = -1.0f;
    o.at(0, 3) = -(right + left) / (right - left);
    o.at(1, 3) = -(top + bottom) / (top - bottom);
    return o;
}

// The right-hand matrix acts first.
Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 o;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(r, k) * b.at(k, c);
            o.at(r, c) = s;
        }
    return o;
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::transformDirection(const Vec3& d) const {
    return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z, at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
            at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

std::array<float, 4> Mat4::transform4(const Vec3& p) const {
    std::array<float, 4> o{};
    for (int r = 0; r < 4; ++r) o[static_cast<std::size_t>(r)] = at(r, 0) * p.x + at(r, 1) * p.y + at(r, 2) * p.z + at(r, 3);
    return o;
}

std::array<float, 9> Mat4::normalMatrix() const {
    const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    // Cofactors of the upper 3×3. A scale of (2, 1, 1) gives A = 1, E = I = 2 and det = 2, so
    // normals are scaled by (0.5, 1, 1).
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-20f) det = 1e-20f; // a flattened object: keep normals finite
    const float invDet = 1.0f / det;
    // The inverse is the transposed cofactor matrix / det, so its transpose is cofactors / det;
    // A B C is the cofactor matrix's first row, stored here column by column.
    return {A * invDet, D * invDet, G * invDet, B * invDet, E * invDet, H * invDet, C * invDet, F * invDet, I * invDet};
}

} // namespace zw
