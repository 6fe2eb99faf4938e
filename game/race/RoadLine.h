// The centre line of a level's road, as data: points along the road's middle from the start to
// the finish, z strictly increasing, straight between them. The track still runs along +z
// (progress and culling measure z alone); the line says where across x the road is at each z,
// for whatever needs to follow it: a driver, a test, a map of the level.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

class RoadLine : public zw::Component {
    ZW_COMPONENT(RoadLine)
public:
    std::vector<zw::Vec3> points; // the road's middle, start to finish, z strictly increasing

    // The line's x at `z`, straight between points; before the first point the first x, past
    // the last the last x. 0 without points.
    float xAt(float z) const;
    // The line's direction at `z` (unit length, in the ground plane): along the segment that
    // holds z; +z outside the line or without one.
    zw::Vec3 directionAt(float z) const;

    void reflect(zw::Reflect& r) override;
};
