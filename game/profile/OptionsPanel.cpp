/*
 * Shows the current GameSettings values and control bindings in the panel's labels and turns
 * clicks and slider moves into changes of them. Each handler alters a setting, marks changed_ and
 * redraws through showValues, while onDisable writes the file at most once per closing. Rebinding
 * a control spans several frames: await records the action and the device, onUpdate polls until an
 * input arrives, and stopWaiting ends the wait. The slider listeners share listening_ with
 * showValues, which mutes them while it fills in values.
 */
#include "game/profile/OptionsPanel.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/App.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/profile/GameSettings.h"

void SettingsControl::onCreate() { GameSettings::ensureLoaded(); }

void OptionsPanel::onCreate() {
    GameSettings::ensureLoaded();
    // Each volume slider writes its setting and applies it at once.
    auto follow = [this](const zw::Ref<zw::Slider>& slider, float& setting) {
        if (!slider) return;
        // The listener outlives this call, yet capturing setting by reference is sound: it refers
        // to the GameSettings variable itself, not to the parameter.
        slider->addListener([this, &setting](float v) {
            // listening_ starts false, so slider events before the first showValues change nothing
            // either.
            if (!listening_) return;
            setting = v;
            GameSettings::apply();
            changed_ = true;
        });
    };
    follow(musicVolume, GameSettings::musicVolume);
    follow(effectsVolume, GameSettings::effectsVolume);
}

void OptionsPanel::onEnable() {
    say("");
    showValues();
}

void OptionsPanel::onDisable() {
    // awaiting_ is static and would outlast a closed panel, leaving the menu's own keys held back,
    // so a pending wait ends here.
    stopWaiting();
    // Dragging a slider can change a volume many times; the file is written once, here, and not at
    // all after a visit without changes.
    if (changed_) GameSettings::save();
    changed_ = false;
}

void OptionsPanel::showValues() {
    // Setting the sliders from the file is not a change by the player.
    listening_ = false;
    if (musicVolume) musicVolume->setValue(GameSettings::musicVolume);
    if (effectsVolume) effectsVolume->setValue(GameSettings::effectsVolume);
    listening_ = true;
    if (fullscreenText) fullscreenText->text = GameSettings::fullscreen ? "On" : "Off";
    if (drivingButtonsText) {
        static const char* const words[] = {"Automatic", "On", "Off"};
        // The enum value is the index, so DrivingButtons must stay within 0 to 2 in the order of
        // these words; nextDrivingButtons relies on the same three values.
        drivingButtonsText->text = words[static_cast<int>(GameSettings::drivingButtons)];
    }
    if (frameRateText) frameRateText->text = GameSettings::showFrameRate ? "Shown" : "Hidden";
    if (ghostText) ghostText->text = GameSettings::showGhost ? "Shown" : "Hidden";
    if (uiScaleText) uiScaleText->text = std::to_string(GameSettings::uiScale) + " %";
    if (renderScaleText)
        renderScaleText->text = GameSettings::renderScale == GameSettings::kRenderScaleAutomatic
                                    ? "Automatic"
                                    : std::to_string(GameSettings::renderScale) + " %";
    // Row i of both caption lists belongs to ControlBindings::action(i). A list may be shorter
    // than the action count or hold empty references; those rows are skipped. While waiting, just
    // the caption of the awaited device shows the prompt, and the other keeps its binding.
    for (std::size_t i = 0; i < kControlActionCount; ++i) {
        const ControlAction a = ControlBindings::action(i);
        const bool waitingHere = waiting_ && waiting_->action == a;
        if (i < keyTexts.size() && keyTexts[i])
            keyTexts[i]->text = waitingHere && !waiting_->pad ? "Press a key" : ControlBindings::keyLabel(a);
        if (i < padTexts.size() && padTexts[i])
            padTexts[i]->text = waitingHere && waiting_->pad ? "Press a button" : ControlBindings::padLabel(a);
    }
}

void OptionsPanel::say(const std::string& text) {
    if (controlsMessage) controlsMessage->text = text;
}

void OptionsPanel::toggleFullscreen() {
    GameSettings::fullscreen = !GameSettings::fullscreen;
    zw::App::setFullscreen(GameSettings::fullscreen);
    changed_ = true;
    showValues();
}

void OptionsPanel::nextDrivingButtons() {
    // The remainder wraps the last value to the first: 2 becomes 3 % 3 = 0, automatic again.
    GameSettings::drivingButtons = static_cast<DrivingButtons>((static_cast<int>(GameSettings::drivingButtons) + 1) % 3);
    GameSettings::apply();
    changed_ = true;
    showValues();
}

void OptionsPanel::toggleFrameRate() {
    GameSettings::showFrameRate = !GameSettings::showFrameRate;
    changed_ = true;
    showValues();
}

void OptionsPanel::toggleGhost() {
    GameSettings::showGhost = !GameSettings::showGhost;
    changed_ = true;
    showValues();
}

void OptionsPanel::nextUiScale() {
    // Off the 10 % steps (a hand-edited file) the next step up is the next multiple of ten.
    const std::int32_t next = (GameSettings::uiScale / 10 + 1) * 10;
    // Integer division drops the odd part: 95 gives 9, then 10 * 10 = 100. A step past the maximum
    // starts over at the minimum, so 130 would give 140 and becomes 90.
    GameSettings::uiScale = next > GameSettings::kUiScaleMax ? GameSettings::kUiScaleMin : next;
    GameSettings::applyUiScale();
    changed_ = true;
    showValues();
}

void OptionsPanel::nextRenderScale() {
    // Off these steps (a hand-edited file) the next one is the next lower step, or automatic.
    std::int32_t& s = GameSettings::renderScale;
    // Automatic is tested first so that its marker is never compared as a percentage. After that
    // 80 gives 75, 60 gives 50, and 50 or less returns to automatic.
    s = s == GameSettings::kRenderScaleAutomatic ? 100 : s > 75 ? 75 : s > 50 ? 50 : GameSettings::kRenderScaleAutomatic;
    GameSettings::applyRenderScale();
    changed_ = true;
    showValues();
}

void OptionsPanel::bindKey(std::string action) { await(action, false); }
void OptionsPanel::bindPad(std::string action) { await(action, true); }

void OptionsPanel::await(const std::string& id, bool pad) {
    const std::optional<ControlAction> a = ControlBindings::fromId(id);
    if (!a) return;
    // Action and device must both match to cancel; a click on a different button falls through and
    // replaces the current wait.
    if (waiting_ && waiting_->action == *a && waiting_->pad == pad) {
        stopWaiting();
        say("");
        showValues();
        return;
    }
    waiting_ = Waiting{*a, pad};
    awaiting_ = true;
    // The click that began the wait may itself come from a controller button that is still down;
    // without this snapshot, onUpdate could bind that button at once.
    padDownAtStart_ = heldPadControls();
    say(std::string(pad ? "Press a controller button for " : "Press a key for ") + ControlBindings::title(*a) +
        ", or click again to keep it");
    showValues();
}

void OptionsPanel::stopWaiting() {
    // waiting_ holds the details for this panel, and awaiting_ is its static mirror for
    // awaitingControl(). Both must be cleared together.
    waiting_.reset();
    awaiting_ = false;
    padDownAtStart_.clear();
}

std::vector<PadControl> OptionsPanel::heldPadControls() const {
    const zw::Input& in = zw::Input::of(world());
    std::vector<PadControl> down;
    for (const PadControl& c : PadControl::all())
        if (c.held(in)) down.push_back(c);
    return down;
}

void OptionsPanel::restoreDefaultControls() {
    // Ending the wait first keeps the next key press from replacing a default that was just
    // restored.
    stopWaiting();
    ControlBindings::resetToDefaults();
    changed_ = true;
    say("Every control is back to its default");
    showValues();
}

void OptionsPanel::onUpdate() {
    if (!waiting_) return;
    const Waiting w = *waiting_;
    std::string refusal;
    bool bound = false;
    if (!w.pad) {
        const zw::Input& in = zw::Input::of(world());
        // Index 0 is left out. The loop stops at the first pressed key, so of two keys pressed in
        // the same frame the one with the lower enum value is used.
        for (std::size_t i = 1; i < zw::kKeyCount && !bound; ++i) {
            const auto k = static_cast<zw::Key>(i);
            if (!in.keyboardPressed(k)) continue;
            refusal = ControlBindings::bindKey(w.action, k);
            bound = true;
        }
    } else {
        const std::vector<PadControl> down = heldPadControls();
        // A control let go since the wait began counts again when next pressed.
        std::erase_if(padDownAtStart_, [&](const PadControl& c) { return std::find(down.begin(), down.end(), c) == down.end(); });
        // A control held since the click is passed over until the erase above has dropped it: held
        // at the start, let go, then pressed again, it binds on that second press.
        for (const PadControl& c : down) {
            if (std::find(padDownAtStart_.begin(), padDownAtStart_.end(), c) != padDownAtStart_.end()) continue;
            refusal = ControlBindings::bindPad(w.action, c);
            bound = true;
            break;
        }
    }
    // bound means that an input arrived, not that it was accepted: a refused one ends the wait
    // too, and the player has to click again.
    if (!bound) return;
    stopWaiting();
    // An empty refusal means the binding was taken. Passing it to say() then also clears the
    // prompt.
    if (refusal.empty()) changed_ = true;
    say(refusal);
    showValues();
}

void OptionsPanel::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, musicVolume, effectsVolume, fullscreenText, drivingButtonsText, frameRateText, ghostText,
              uiScaleText, renderScaleText, keyTexts, padTexts, controlsMessage);
    ZW_METHODS(r, OptionsPanel, toggleFullscreen, nextDrivingButtons, toggleFrameRate, toggleGhost,
               nextUiScale, nextRenderScale, bindKey, bindPad, restoreDefaultControls);
}
