// The cars' liveries: paint, stripes, a race number and the car's name, drawn onto the layout
// the car generator gives the painted shell's uvs (assets/templates/cars/generate.py,
// livery_uv): five flat views of the car at one scale, so what is drawn here in metres lands
// where it is meant to on the body and keeps its shape.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "tools/texgen/Outputs.h"

namespace zw::tex {

inline constexpr int kLiverySize = 512;

// The measures of a car body that the layout and the drawing need, in metres.
struct CarBody {
    float length, width, clearance, height; // the lower body: a box standing `clearance` off the ground
    float wheelbase, wheelRadius;
};

enum class LiveryStyle { TwinStripes, RockerStripe, RallyPanel, Swoosh, Bands };

struct LiveryRecipe {
    std::string key;      // file name: textures/livery-<key>.png
    std::string mesh;     // the shell it is drawn for: meshes/cars/<mesh>-body
    std::string paintMaterial; // the car's paint, whose colour the livery keeps
    std::string name;     // lettered on both sides
    std::string number;
    Color paint, trim, accent, ink; // body, stripes and plates, thin lines and outlines, number
    LiveryStyle style;
    CarBody body;
};

const std::vector<LiveryRecipe>& liveryRecipes();

// Where a point of the shell, on a face with normal `n`, falls on the livery, in pixels.
Vec2 liveryPixel(const CarBody& body, Vec3 p, Vec3 n);

// Where the name and the number go on the sides, in metres: along the car (+z forward) and,
// for the name, its middle's height off the ground.
struct SideMarks {
    float nameZ, nameY, nameHeight, numberZ, plateSize;
};
SideMarks sideMarks(const LiveryRecipe& r);

Pixmap livery(const LiveryRecipe& r);
std::vector<Output> liveryOutputs();

} // namespace zw::tex
