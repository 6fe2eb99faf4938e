// The road's centre line: x and heading along it, between, on and outside its points.
#include <gtest/gtest.h>

#include <cmath>

#include "game/race/RoadLine.h"

namespace {

// Straight, then 10 across over 20 (a bend to +x), then straight again.
void bend(RoadLine& l) { l.points = {{0, 0, 0}, {0, 0, 10}, {10, 1, 30}, {10, 1, 50}}; }

TEST(RoadLine, XAlongTheLineBetweenOnAndBeyondItsPoints) {
    RoadLine l;
    bend(l);
    struct Case {
        float z, x;
    };
    for (Case c : {Case{-5, 0}, Case{0, 0}, Case{10, 0}, Case{15, 2.5f}, Case{20, 5}, Case{30, 10}, Case{42, 10},
                   Case{50, 10}, Case{80, 10}})
        EXPECT_FLOAT_EQ(l.xAt(c.z), c.x) << "z " << c.z;
}

TEST(RoadLine, DirectionIsTheSegmentsInTheGroundPlane) {
    RoadLine l;
    bend(l);
    const zw::Vec3 across = l.directionAt(20);
    EXPECT_NEAR(across.x, 1 / std::sqrt(5.0f), 1e-6f);
    EXPECT_NEAR(across.z, 2 / std::sqrt(5.0f), 1e-6f);
    EXPECT_FLOAT_EQ(across.y, 0) << "the climb of the segment is left out";
    EXPECT_EQ(l.directionAt(5), (zw::Vec3{0, 0, 1}));
    EXPECT_EQ(l.directionAt(40), (zw::Vec3{0, 0, 1}));
    // Outside the line it runs along +z, as the track does.
    EXPECT_EQ(l.directionAt(-1), (zw::Vec3{0, 0, 1}));
    EXPECT_EQ(l.directionAt(51), (zw::Vec3{0, 0, 1}));
}

TEST(RoadLine, WithoutPointsTheRoadIsTheTrackAxis) {
    RoadLine empty;
    EXPECT_EQ(empty.xAt(12), 0);
    EXPECT_EQ(empty.directionAt(12), (zw::Vec3{0, 0, 1}));
    RoadLine one;
    one.points = {{3, 0, 5}};
    EXPECT_EQ(one.xAt(0), 3);
    EXPECT_EQ(one.xAt(9), 3);
    EXPECT_EQ(one.directionAt(5), (zw::Vec3{0, 0, 1}));
}

} // namespace
