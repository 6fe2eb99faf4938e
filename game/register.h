#pragma once

namespace zw { class TypeRegistry; }

// Registers every game component type and every class-wide state block with the engine.
void registerGameTypes(zw::TypeRegistry& registry);
