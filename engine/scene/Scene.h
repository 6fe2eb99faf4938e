// Scenes and templates at a glance (include what you use; this header pulls in all of it).
//
// Setup
//   world.addSystem<SceneManager>(assetsDir)   build.json, scenes/, templates/ under assetsDir
//   scenes.loadBuildList(&error)               reads build.json: build numbers, planned numbers
//   registerSceneTypes(registry)               SceneLink for scene files
// Switching
//   SceneManager::of(world)                    the world's scene manager
//   loadNow(world, name, &error)               replace the scene now (start-up, tests)
//   load(number | name)                        switch at the end of this frame
//   loadInBackground(number | name)            read and parse off the main thread -> SceneLoadOperation
//   SceneLoadOperation                         progress 0 … 0.9 while reading, done, error; co_await it
//   activeName(), lastError(), buildIndexOf(name), listedScenes()
//   world.keepAcrossLoads(object)              a root object that survives switches
// Templates
//   templateRoot(world, "cars/Muscle", &error) the original, built once, never woken
//   world.spawn(original, parent)              a live copy of a template (or any hierarchy)
// Files (docs/architecture.md has the format)
//   SceneDesc, readSceneDesc, parseSceneDesc   a file read and parsed, not yet built
//   buildScene(world, desc, kind, templates…)  objects from a parsed file, all or nothing
//   "_generated"                               first key of a file a tool writes; skipped
// Components
//   SceneLink        scene; open(), openScene(name): wire a button straight to a scene
#pragma once

#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDesc.h"
#include "engine/scene/SceneLink.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCache.h"
#include "engine/scene/register.h"
