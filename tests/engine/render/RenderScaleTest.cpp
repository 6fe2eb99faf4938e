// The 3D view's scale from the screen's pixel ratio and a cap on the pixels shaded per layout pixel.
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/RenderScale.h"

namespace zw {
namespace {

TEST(RenderScale, FollowsThePixelRatioUpToTheCap) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        float ratio, cap, want;
    } cases[] = {
        {1, 1, 1},         // an ordinary screen: every pixel
        {3, 1, 1.0f / 3},  // a 3x phone held to one shaded pixel per layout pixel
        {3, 1.5f, 0.5f},
        {2, 2, 1},         // the cap reached exactly
        {2, 3, 1},         // never past the drawable
        {0.5f, 1, 1},      // fewer device pixels than layout pixels: still every pixel
        {8, 1, RenderScale::kMin}, // never below the smallest share
        {2.625f, 1.3125f, 0.5f},
        {0, 1, 1},         // a ratio that says nothing counts as 1
        {nan, 1, 1},
        {3, 0, 1.0f / 3},  // as does a cap that says nothing
        {3, -2, 1.0f / 3},
        {3, inf, 1.0f / 3},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(RenderScale::forPixelRatio(c.ratio, c.cap), c.want) << "ratio " << c.ratio << ", cap " << c.cap;
}

} // namespace
} // namespace zw
