/*
 * Switches a layer pair in both rows, keeping the matrix symmetric; an out-of-range layer changes
 * nothing.
 */
#include "engine/physics/CollisionMatrix.h"

namespace zw {

void CollisionMatrix::set(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
}

} // namespace zw
