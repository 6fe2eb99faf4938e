// Reading the values of scene and template files: numbers that fit their C++ types, placements
// within the world's range, colours as lists or "#rrggbb(aa)". Each answers false for anything it
// would have to bend to take, so the loader can name the field and stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"

namespace zw {

bool readInt32(const nlohmann::json& j, std::int32_t& out);
// A number a float holds: 1e39 would turn into infinity and spread through the transforms.
bool readFloat(const nlohmann::json& j, float& out);
bool readFloats(const nlohmann::json& j, float* out, std::size_t n);
bool readColor(const nlohmann::json& j, Color& c);
// Every value finite and within the placement range.
bool placeable(const float* v, std::size_t n);
std::string placementRange();

} // namespace zw
