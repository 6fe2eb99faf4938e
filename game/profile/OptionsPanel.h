// The options panel of the menu: two volume sliders, the switches (fullscreen, the driving
// buttons, the frame rate, the UI scale, the ghost, the 3D view's resolution) and the controls, kept in the settings file. Changes
// apply at once; the file is written when the panel closes.
//
// The controls: each of the six actions has a key button and a controller button. Clicking one
// waits for the next key (or controller button, trigger or stick push) and binds it; one that
// another action holds is refused, and the message line says which. Clicking the same button
// again stops waiting; "Defaults" puts every control back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/ControlBindings.h"

namespace zw {
class Slider;
class TextLabel;
} // namespace zw

class OptionsPanel : public zw::Component {
    ZW_COMPONENT(OptionsPanel)
public:
    // After the title screen's Escape handling, which stays out of the way while a key is awaited.
    static constexpr int executionOrder = 10;

    zw::Ref<zw::Slider> musicVolume;
    zw::Ref<zw::Slider> effectsVolume;
    zw::Ref<zw::TextLabel> fullscreenText;
    zw::Ref<zw::TextLabel> drivingButtonsText;
    zw::Ref<zw::TextLabel> frameRateText;
    zw::Ref<zw::TextLabel> ghostText;
    zw::Ref<zw::TextLabel> uiScaleText;
    zw::Ref<zw::TextLabel> renderScaleText;
    // One caption each, in the order gas, reverse, steer left, steer right, NO2, pause.
    std::vector<zw::Ref<zw::TextLabel>> keyTexts;
    std::vector<zw::Ref<zw::TextLabel>> padTexts;
    zw::Ref<zw::TextLabel> controlsMessage; // what to press, or why a binding was refused

    void toggleFullscreen();
    void nextDrivingButtons(); // automatic → on → off → automatic
    void toggleFrameRate();
    void toggleGhost();
    void nextUiScale();        // 90 → 100 → … → 130 → 90 percent
    void nextRenderScale();    // automatic → 100 → 75 → 50 → automatic
    // Waits for a key (a controller control) for the action named as in the settings file
    // ("gas", "steerLeft", …); the same call again while waiting stops waiting.
    void bindKey(std::string action);
    void bindPad(std::string action);
    void restoreDefaultControls();

    // A binding is waiting for its key or control: the menu's own keys keep still meanwhile.
    static bool awaitingControl() { return awaiting_; }

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;
    void reflect(zw::Reflect& r) override;

private:
    void showValues();
    void await(const std::string& action, bool pad);
    void stopWaiting();
    void say(const std::string& text);
    std::vector<PadControl> heldPadControls() const;
    bool listening_ = false;
    bool changed_ = false;

    struct Waiting {
        ControlAction action;
        bool pad;
    };
    std::optional<Waiting> waiting_;
    // Controls already down when the wait began: each counts only once let go and pressed anew.
    std::vector<PadControl> padDownAtStart_;
    static inline bool awaiting_ = false;
};

// Loads the player's settings file and applies it, once per run, whichever scene comes first.
class SettingsControl : public zw::Component {
    ZW_COMPONENT(SettingsControl)
public:
    void onCreate() override;
};
