// The UI's images: nine-slice panels and buttons (each with the insets that must not stretch),
// a progress bar, a dial, and the icons.
#pragma once

#include <string>
#include <vector>

#include "tools/texgen/Pixmap.h"

namespace zw::tex {

enum class ButtonLook { Normal, Hover, Pressed, Disabled };

// A nine-slice image: the picture and how many pixels of each edge keep their size.
struct Sliced {
    Pixmap image;
    int left = 0, right = 0, top = 0, bottom = 0;
};

Sliced panel();
Sliced panelLight();
Sliced button(ButtonLook look);
Sliced barBack();
Sliced barFill();
Pixmap dialFace();
Pixmap dialNeedle();

// The insets file written beside a nine-slice image.
std::string insetsJson(const Sliced& s);

// Icons, 128 × 128 with alpha, by file name (without ".png").
struct Icon {
    std::string name;
    Pixmap (*draw)();
};
const std::vector<Icon>& icons();

} // namespace zw::tex
