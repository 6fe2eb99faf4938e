// A hold button for the button-driven garage camera: while a pointer is down on it, one flag of
// the GARAGE_CameraControl on the "EventSystem" object is set. Two buttons of one type share that
// flag, so releasing either stops the movement.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/garage/GARAGE_CameraControl.h"

class ExtendedButton : public zw::Component {
    ZW_COMPONENT(ExtendedButton)
public:
    enum class ControlType : std::int32_t { Up = 0, Down = 1, Right = 2, Left = 3, In = 4, Out = 5 };

    zw::Ref<GARAGE_CameraControl> cameraControl; // found when the component starts
    ControlType buttonCameraControlType = ControlType::Up;

    void onStart() override;
    void onPointerDown(const zw::Pointer&) override { setFlag(true); }
    void onPointerUp(const zw::Pointer&) override { setFlag(false); }
    void reflect(zw::Reflect& r) override;

private:
    void setFlag(bool on);
};
