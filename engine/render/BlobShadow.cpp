/*
 * Names the shadow patch's settings for reflection, and nothing more.
 */
#include "engine/render/BlobShadow.h"

namespace zw {

void BlobShadow::reflect(Reflect& r) {
    r.field("size", size);
    r.field("opacity", opacity);
    r.field("fadeHeight", fadeHeight);
}

} // namespace zw
