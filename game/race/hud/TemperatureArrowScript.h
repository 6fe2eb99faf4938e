// A stand-alone temperature bar on its own clock (it never reads the car): each physics step
// adds 0.02 to its time; over the class-wide timeBeforeBurnout it rises 90 units and turns from
// its own colour toward red, then its game-over sign turns opaque red.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

class TemperatureArrowScript : public zw::Component {
    ZW_COMPONENT(TemperatureArrowScript)
public:
    static inline float timeBeforeBurnout = 100;
    float actualTime = 0;
    float actualTransform = 0; // the bar's height (world y)
    float initialY = 0, initialRed = 0, initialGreen = 0; // taken at start
    zw::Ref<zw::Image> tempBar;
    zw::Ref<zw::TextLabel> gameOverSign;
    float initialAlpha = 0;

    void onStart() override;
    void onPhysicsStep() override;
    void reflect(zw::Reflect& r) override;
};
