// Component-wise closeness of vectors, shared by the engine's tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/math/Vec3.h"

inline void expectVec(const zw::Vec3& a, const zw::Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
