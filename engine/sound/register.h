#pragma once

namespace zw {
class TypeRegistry;
// Registers SoundSource and the "sound" asset loader: "sounds/thud" reads assets/sounds/thud.wav.
void registerSoundTypes(TypeRegistry& registry);
void registerSoundTypes(); // into the global registry
} // namespace zw
