/*
 * Finds the screen centre of a UI object, laying the UI out first so that the rectangle it reads
 * is current.
 */
#include "engine/app/UiLocator.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace zw {

UiLocator uiLocator() {
    return [](World& w, SceneObject& obj) -> std::optional<Vec2> {
        if (UiSystem* ui = UiSystem::of(w)) ui->layout(w);
        const UiRect* r = obj.get<UiRect>();
        if (!r || !r->laidOut()) return std::nullopt;
        return r->screenRect().center();
    };
}

} // namespace zw
