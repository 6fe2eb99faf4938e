// A press-and-hold button that only records whether a pointer is held on it.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

class btnExtended : public zw::Component {
    ZW_COMPONENT(btnExtended)
public:
    // A label for the scene; no behaviour reads it. Left and Right stand the other way round
    // from ExtendedButton::ControlType.
    enum class ButtonControlType : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

    bool buttonPressed = false;
    ButtonControlType buttonControlType = ButtonControlType::Up;

    void onPointerDown(const zw::Pointer&) override { buttonPressed = true; }
    void onPointerUp(const zw::Pointer&) override { buttonPressed = false; }
    void reflect(zw::Reflect& r) override { ZW_FIELDS(r, buttonPressed, buttonControlType); }
};
