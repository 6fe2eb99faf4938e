// The frame-rate read-out: frames are counted every frame over windows of a quarter second
// (the leftover time carries over); the label shows the last window's rate every physics step.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

class FPSMeter : public zw::Component {
    ZW_COMPONENT(FPSMeter)
public:
    float fps = 0;
    std::int32_t frameCount = 0;
    float dt = 0;
    static constexpr float updateRate = 4; // windows per second

    void onUpdate() override;
    void onPhysicsStep() override;
    void reflect(zw::Reflect& r) override;
};
