// The options panel of the menu: two volume sliders and three switches, kept in the settings
// file. Changes apply at once; the file is written when the panel closes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zw {
class Slider;
class TextLabel;
} // namespace zw

class OptionsPanel : public zw::Component {
    ZW_COMPONENT(OptionsPanel)
public:
    zw::Ref<zw::Slider> musicVolume;
    zw::Ref<zw::Slider> effectsVolume;
    zw::Ref<zw::TextLabel> fullscreenText;
    zw::Ref<zw::TextLabel> drivingButtonsText;
    zw::Ref<zw::TextLabel> frameRateText;

    void toggleFullscreen();
    void nextDrivingButtons(); // automatic → on → off → automatic
    void toggleFrameRate();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void reflect(zw::Reflect& r) override;

private:
    void showValues();
    bool listening_ = false;
    bool changed_ = false;
};

// Loads the player's settings file and applies it, once per run, whichever scene comes first.
class SettingsControl : public zw::Component {
    ZW_COMPONENT(SettingsControl)
public:
    void onCreate() override;
};
