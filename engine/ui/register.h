#pragma once

namespace zw {
class TypeRegistry;
// Registers the UI component types and the "image" asset loader (PNG and other picture files).
void registerUiTypes(TypeRegistry& registry);
// The same, into the global registry.
void registerUiTypes();
} // namespace zw
