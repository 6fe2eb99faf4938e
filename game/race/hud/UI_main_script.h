// Holds the race screen's speed label for the scene files; it does nothing itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextLabel.h"

class UI_main_script : public zw::Component {
    ZW_COMPONENT(UI_main_script)
public:
    zw::Ref<zw::TextLabel> textBoxSpeed;

    void reflect(zw::Reflect& r) override { r.field("textBoxSpeed", textBoxSpeed); }
};
