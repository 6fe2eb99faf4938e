// The renderer at a glance, and every header of it in one include (for a reader and for tests;
// code includes the headers of the parts it uses, e.g. engine/render/ParticleEffect.h).
//
// Components (scene files name them by type):
//   MeshRenderer   mesh ("cube", "cylinder", "sphere", "capsule", "plane", "wheel" or a mesh
//                  file) and materials, one per sub-mesh; setMaterial() swaps the first;
//                  isStatic merges scenery per material and region
//   Camera         fieldOfView, nearClip, farClip, clearColor, clearFlags, depth;
//                  pixelWidth/Height(), scaledPixelWidth/Height(), worldToScreenPoint()
//   Light          the directional light: color, intensity, shining along forward
//   RenderSettings ambientColor (sky) and groundAmbientColor, fog, fogColor, fogStart, fogEnd,
//                  skyZenithColor, skyHorizonColor, sunDiscSize (cameras with clearFlags Sky)
//   BlobShadow     size, opacity, fadeHeight: a soft patch on the ground under its object
//   ParticleEffect play(), stop(), playing(), emit(n); rate, lifetime, speed, size, colours,
//                  gravity, coneAngle, looping, duration, playOnCreate, softGround
//   Animator       enabled switch; channels that swing, bob or spin named children
//
// Assets: Material ("materials/NAME": colour, emission, texture, tint, tiling, wrap, mapping,
// specular), Mesh.
// The world's renderer: RenderSystem with a GlRenderer (window) or a NullRenderer (headless);
// screenshot(path) writes the last frame as a PNG; setGroundProbe() tells it where the ground is
// (the app asks the physics). registerRenderTypes() for scene files.
#pragma once

#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/register.h"
