/*
 * Runs a background scene load as a routine that copies the load's progress to the bar once a
 * frame and hides the canvas when the load is done. Before any of that, onCreate settles whether
 * this loader stays or gives way to one already kept. The operation pointer is set when a load
 * begins and cleared when it ends, which is what loading() reports.
 */
#include "game/scenes/SceneLoader.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"

namespace {
zw::SceneObject& rootOf(zw::SceneObject& o) {
    zw::Transform* t = &o.transform();
    while (t->parent()) t = t->parent();
    return t->object();
}
} // namespace

// The loader's own root always comes first, and a root shared with the canvas or bar is listed
// once, so onCreate never destroys or keeps the same object twice.
std::vector<zw::SceneObject*> SceneLoader::keptRoots() const {
    std::vector<zw::SceneObject*> roots{&rootOf(object())};
    auto add = [&](zw::SceneObject& o) {
        zw::SceneObject* r = &rootOf(o);
        if (std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(r);
    };
    if (loadingCanvas) add(loadingCanvas->object());
    if (progressBar) add(progressBar->object());
    return roots;
}

void SceneLoader::onCreate() {
    for (SceneLoader* other : world().findAll<SceneLoader>()) {
        // A loader without a scene is taken as the kept one; another that still belongs to a scene
        // does not make this one give way.
        if (other == this || other->object().scene() != nullptr) continue;
        for (zw::SceneObject* r : keptRoots()) world().destroy(*r);
        return;
    }
    for (zw::SceneObject* r : keptRoots()) world().keepAcrossLoads(*r);
}

void SceneLoader::loadScene(std::string sceneName) {
    // Zeroed before the canvas appears, so the previous load's final value is not shown.
    if (progressBar) progressBar->setValue(0);
    if (loadingCanvas) loadingCanvas->object().setActive(true);
    startRoutine("load", load(std::move(sceneName)));
}

zw::Routine SceneLoader::load(std::string sceneName) {
    zw::SceneManager* scenes = world().system<zw::SceneManager>();
    if (!scenes) co_return;
    operation = scenes->loadInBackground(sceneName);
    while (!operation->done) {
        if (progressBar) progressBar->setValue(operation->progress);
        co_await zw::nextFrame();
    }
    operation = nullptr;
    if (loadingCanvas) loadingCanvas->object().setActive(false);
}

void SceneLoader::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, progressBar, loadingCanvas);
    r.method("loadScene", &SceneLoader::loadScene);
}
