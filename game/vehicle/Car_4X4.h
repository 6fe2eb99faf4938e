// Marks the 4X4's test body in a scene; it carries no data and does nothing.
#pragma once

#include "engine/core/Component.h"

class Car_4X4 : public zw::Component {
    ZW_COMPONENT(Car_4X4)
};
