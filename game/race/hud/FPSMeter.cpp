#include "game/race/hud/FPSMeter.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"
#include "game/common/Format.h"

void FPSMeter::onUpdate() {
    ++frameCount;
    // Real frame time: it measures drawing, which goes on at full pace behind the pause menu.
    dt += world().time().unscaledDelta;
    if (dt > 1.0f / updateRate) {
        // The frames and the time of one window: carrying the time over without its frames would
        // read 56 at a steady 60.
        fps = static_cast<float>(frameCount) / dt;
        frameCount = 0;
        dt = 0;
    }
}

void FPSMeter::onPhysicsStep() {
    if (auto* label = get<zw::TextLabel>()) label->text = std::to_string(roundedInt(fps));
}

void FPSMeter::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, fps, frameCount, dt);
}
