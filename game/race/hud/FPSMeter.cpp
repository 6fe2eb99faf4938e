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
        fps = static_cast<float>(frameCount) / dt;
        frameCount = 0;
        dt -= 1.0f / updateRate;
    }
}

void FPSMeter::onPhysicsStep() {
    if (auto* label = get<zw::TextLabel>()) label->text = std::to_string(roundedInt(fps));
}

void FPSMeter::reflect(zw::Reflect& r) {
    r.field("fps", fps);
    r.field("frameCount", frameCount);
    r.field("dt", dt);
}
