/*
 * Float vector arithmetic, done inline on plain values with no shared state. The dot product and
 * the lengths feed the geometric helpers: angle and project work from dot and squared lengths,
 * moveTowards from magnitude. Those helpers and normalized() test their divisor against a small
 * threshold first, so a degenerate input gives a fixed fallback instead of NaN.
 */
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"

namespace zw {

// Left-handed, y up, z forward.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Exact, with no tolerance: PhysicsWheel::step relies on it to spot the zero vector that
    // normalized() returns.
    constexpr bool operator==(const Vec3&) const = default;
    // Any index other than 0 or 1 reads z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // A length of 1e-5 or less gives the zero vector, so a caller that needs a direction must test
    // for it.
    Vec3 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? *this / m : Vec3{};
    }

    static constexpr float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, since swapping the arguments flips the sign: cross(up, forward) is (1, 0, 0),
    // which is right.
    static constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Component-wise product.
    static constexpr Vec3 scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(const Vec3& a, const Vec3& b) { return (a - b).magnitude(); }
    static constexpr Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
    // Unsigned angle between two directions, in degrees.
    static float angle(const Vec3& a, const Vec3& b) {
        const float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the ratio just past 1 for parallel vectors, where acos would return
        // NaN.
        return std::acos(clamp(dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
    }
    static Vec3 project(const Vec3& v, const Vec3& onNormal) {
        const float s = onNormal.sqrMagnitude();
        // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (0, 2, 0)
        // is (0, 2, 0) * (8 / 4) = (0, 4, 0).
        return s < 1e-15f ? Vec3{} : onNormal * (dot(v, onNormal) / s);
    }
    static Vec3 projectOnPlane(const Vec3& v, const Vec3& planeNormal) { return v - project(v, planeNormal); }
    static Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
        const Vec3 d = target - current;
        const float m = d.magnitude();
        // Lands exactly on target once it is within maxDelta, so repeated calls never overshoot.
        // The second test keeps a zero distance from being divided by when maxDelta is negative.
        return (m <= maxDelta || m < 1e-12f) ? target : current + d / m * maxDelta;
    }
    static constexpr Vec3 min(const Vec3& a, const Vec3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vec3 max(const Vec3& a, const Vec3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
};

constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

} // namespace zw
