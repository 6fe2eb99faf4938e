#include "engine/app/UiLocator.h"

#ifdef ZEDWAY_HAVE_UI
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#endif

namespace zw {

UiLocator uiLocator() {
#ifdef ZEDWAY_HAVE_UI
    return [](World& w, SceneObject& obj) -> std::optional<Vec2> {
        if (UiSystem* ui = UiSystem::of(w)) ui->layout(w);
        const UiRect* r = obj.get<UiRect>();
        if (!r || !r->laidOut()) return std::nullopt;
        return r->screenRect().center();
    };
#else
    return {};
#endif
}

} // namespace zw
