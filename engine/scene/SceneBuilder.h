// SceneBuilder: turns a parsed scene or template file into objects. Objects are built without
// hooks; the caller wakes them (a scene switch) or keeps them as template originals. On any error
// everything built so far is discarded and the message names the file, the object path and the
// field.
#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace zw {

struct SceneDesc;
class TemplateCache;

// The most objects one load may make, templates built on the way and every object of each
// template instance included: a file whose templates multiply (thousands of copies of a car in
// a template placed many times) is refused before it eats the memory. The levels make a few
// thousand.
inline constexpr std::size_t kMaxObjectsPerLoad = 200000;

// `kind` is World::Build::Pending for a scene, World::Build::Template for a template.
bool buildScene(World& w, const SceneDesc& desc, World::Build kind, TemplateCache& templates,
                std::vector<SceneObject*>& roots, std::string* error);

} // namespace zw
