#pragma once

namespace zw {
class TypeRegistry;
// Registers MeshRenderer, Camera, Light, RenderSettings, ParticleEffect and Animator for scene
// files, and the "mesh" and "material" asset loaders.
void registerRenderTypes(TypeRegistry& registry);
void registerRenderTypes(); // into the global registry
} // namespace zw
