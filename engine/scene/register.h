#pragma once

namespace zw {
class TypeRegistry;
// The scene module's components (SceneLink).
void registerSceneTypes(TypeRegistry& r);
} // namespace zw
