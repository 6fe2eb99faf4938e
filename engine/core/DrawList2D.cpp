/*
 * Gives each image a distinct id from an atomic counter starting at 1.
 */
#include "engine/core/DrawList2D.h"

#include <atomic>

namespace zw {

Image2D::Image2D() {
    static std::atomic<std::uint64_t> next{1};
    id = next++;
}

} // namespace zw
