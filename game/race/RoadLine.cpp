/*
 * Looks up the road by z: segmentAt finds the pair of neighbouring points around z by binary
 * search, xAt interpolates between them and directionAt normalises their difference. The search
 * relies on the points being sorted by z.
 */
#include "game/race/RoadLine.h"

#include <algorithm>
#include <cstddef>

namespace {

// The index of the segment [i, i + 1] that holds z, or points.size() when z lies outside.
std::size_t segmentAt(const std::vector<zw::Vec3>& points, float z) {
    if (points.size() < 2 || z < points.front().z || z > points.back().z) return points.size();
    auto after = std::upper_bound(points.begin(), points.end(), z,
                                  [](float v, const zw::Vec3& p) { return v < p.z; });
    const std::size_t i = static_cast<std::size_t>(after - points.begin());
    // A z on a point belongs to the segment starting there, except at the last point: with z 0, 10
    // and 20, z = 10 gives min(2, 2) - 1 = 1 and z = 20 gives min(3, 2) - 1 = 1.
    return std::min(i, points.size() - 1) - 1;
}

} // namespace

float RoadLine::xAt(float z) const {
    if (points.empty()) return 0;
    if (z <= points.front().z) return points.front().x;
    if (z >= points.back().z) return points.back().x;
    const std::size_t i = segmentAt(points, z);
    const zw::Vec3& a = points[i];
    const zw::Vec3& b = points[i + 1];
    // Strictly increasing z keeps this divisor above zero.
    const float t = (z - a.z) / (b.z - a.z);
    return a.x + (b.x - a.x) * t;
}

zw::Vec3 RoadLine::directionAt(float z) const {
    const std::size_t i = segmentAt(points, z);
    if (i >= points.size()) return {0, 0, 1};
    const zw::Vec3 d{points[i + 1].x - points[i].x, 0, points[i + 1].z - points[i].z};
    return d.normalized();
}

void RoadLine::reflect(zw::Reflect& r) {
    r.field("points", points);
}
