// The pictures of the menus: the game's logo (for the splash and the title), the level map,
// and the two player photos a new profile can pick.
#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "tools/texgen/Pixmap.h"

namespace zw::tex {

Pixmap logo();        // 1024 × 384 with alpha: the block-letter name over a road slash
// 1024 × 576, opaque: the region the levels lie in, the road through their `stops` (fractions of
// the picture, x right, y down).
Pixmap levelMap(const std::vector<Vec2>& stops);
// size × size, opaque: the installed game's icon, the logo's Z over its road.
Pixmap appIcon(int size);
Pixmap photoMale();   // 256 × 256 with alpha
Pixmap photoFemale(); // 256 × 256 with alpha

} // namespace zw::tex
