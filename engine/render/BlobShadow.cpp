#include "engine/render/BlobShadow.h"

namespace zw {

void BlobShadow::onEnable() { Registry<BlobShadow>::add(world(), *this); }
void BlobShadow::onDisable() { Registry<BlobShadow>::remove(world(), *this); }
void BlobShadow::reflect(Reflect& r) {
    r.field("size", size);
    r.field("opacity", opacity);
    r.field("fadeHeight", fadeHeight);
}

} // namespace zw
