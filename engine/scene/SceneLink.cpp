/*
 * Passes a wired call, such as a button's, on to the world's SceneManager, which only queues the
 * switch, so the running scene is not replaced in the middle of the call.
 */
#include "engine/scene/SceneLink.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/SceneManager.h"

namespace zw {

void SceneLink::open() { openScene(scene); }

void SceneLink::openScene(std::string name) {
    if (name.empty()) return;
    SceneManager* scenes = world().system<SceneManager>();
    if (!scenes) {
        log("SceneLink: no scene manager in this world; " + quote(name) + " not opened");
        return;
    }
    scenes->load(name);
}

void SceneLink::reflect(Reflect& r) {
    r.field("scene", scene);
    r.method("open", &SceneLink::open);
    r.method("openScene", &SceneLink::openScene);
}

} // namespace zw
