/*
 * Checks a component's two flags against one process-wide platform, preset by the build; after
 * setCurrent() an object is checked again only when it is next enabled.
 */
#include "engine/ui/PlatformOnly.h"

#include "engine/core/SceneObject.h"

namespace zw {

namespace {
#ifdef __EMSCRIPTEN__
Platform gPlatform = Platform::Browser;
#else
Platform gPlatform = Platform::Desktop;
#endif
} // namespace

Platform PlatformOnly::current() { return gPlatform; }
void PlatformOnly::setCurrent(Platform p) { gPlatform = p; }

void PlatformOnly::reflect(Reflect& r) {
    r.field("desktop", desktop);
    r.field("browser", browser);
}

void PlatformOnly::onEnable() {
    if (!shownOn(gPlatform)) object().setActive(false);
}

} // namespace zw
