// The game's surface textures. Those that tile (grounds, walls, planks, metal) are seamless in
// both directions; the crate face is a single picture. The grounds are painted in Textures.cpp,
// the built surfaces (planks, crate, metal, fences, facades) in Surfaces.cpp.
#pragma once

#include "tools/texgen/Pixmap.h"

namespace zw::tex {

Pixmap asphalt();
Pixmap grass();
Pixmap sand();
Pixmap dirt();
Pixmap concrete();
Pixmap snow();
// Built surfaces.
Pixmap woodPlanks();
Pixmap armyCrate();
Pixmap rivetedMetal();
Pixmap barrelBands();
Pixmap fenceBoards();
Pixmap brickFacade();
Pixmap windowFacade();
Pixmap nightWindows();
// Ground for the level themes.
Pixmap roadAsphalt();
Pixmap nightAsphalt();
Pixmap duneSand();
Pixmap forestFloor();
Pixmap yardConcrete();

} // namespace zw::tex
