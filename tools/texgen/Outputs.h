// Everything the generator writes, by path under the assets folder, and how each is drawn.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/texgen/Pixmap.h"

namespace zw::tex {

struct Output {
    std::string path;                 // relative to the assets folder, e.g. "textures/grass.png"
    std::function<Pixmap()> draw;     // for images
    int channels = 3;                 // 3 (opaque) or 4
    std::function<std::string()> text; // for text files (the nine-slice insets); set instead of draw
};

std::vector<Output> textureOutputs();
std::vector<Output> uiOutputs();
std::vector<Output> allOutputs();

// How far apart two images are: the largest difference of one channel byte, or -1 when their
// sizes or channel counts differ. `a` and `b` are raw bytes, rows from the top.
int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

// How a file on disk stands against what the generator would write there. Images count as
// current when every channel is within one step of the drawing: float maths under another
// compiler may round the odd pixel the other way, which is no change of picture.
enum class State { Current, Differs, Missing };
State compare(const std::filesystem::path& assets, const Output& o);
// Draws the output and writes it under `assets`, making folders as needed.
bool write(const std::filesystem::path& assets, const Output& o, std::string& error);

} // namespace zw::tex
