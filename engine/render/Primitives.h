// Generators for the built-in meshes; Mesh::primitive hands out one shared copy of each.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace zw::primitives {

std::shared_ptr<Mesh> cube();
std::shared_ptr<Mesh> plane();
std::shared_ptr<Mesh> sphere(int segments = 16, int rings = 10);
std::shared_ptr<Mesh> cylinder(int segments = 16);
std::shared_ptr<Mesh> capsule(int segments = 16, int ringsPerCap = 5);
std::shared_ptr<Mesh> wheel(int segments = 24);

} // namespace zw::primitives
