/*
 * Connects the options widgets to the class-wide GameSettings. A slider move or a switch changes
 * the setting in memory at once and marks it as changed; onDisable then writes the file a single
 * time, however many changes were made. showValues carries the settings back to the widgets, with
 * the slider listeners muted meanwhile.
 */
#include "game/profile/OptionsPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/io/App.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/profile/GameSettings.h"

void SettingsControl::onCreate() { GameSettings::ensureLoaded(); }

void OptionsPanel::onCreate() {
    GameSettings::ensureLoaded();
    if (musicVolume)
        musicVolume->addListener([this](float v) {
            // False until the first showValues has finished, so slider calls before that cannot
            // overwrite the loaded settings.
            if (!listening_) return;
            GameSettings::musicVolume = v;
            GameSettings::apply();
            changed_ = true;
        });
    if (effectsVolume)
        effectsVolume->addListener([this](float v) {
            if (!listening_) return;
            GameSettings::effectsVolume = v;
            GameSettings::apply();
            changed_ = true;
        });
}

void OptionsPanel::onEnable() { showValues(); }

void OptionsPanel::onDisable() {
    // Opening and closing the panel without a change writes nothing.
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
        // The words follow the numeric order of DrivingButtons, whose value must be 0 to 2 here.
        drivingButtonsText->text = words[static_cast<int>(GameSettings::drivingButtons)];
    }
    if (frameRateText) frameRateText->text = GameSettings::showFrameRate ? "Shown" : "Hidden";
}

void OptionsPanel::toggleFullscreen() {
    GameSettings::fullscreen = !GameSettings::fullscreen;
    zw::App::setFullscreen(GameSettings::fullscreen);
    changed_ = true;
    showValues();
}

void OptionsPanel::nextDrivingButtons() {
    // Off is 2, so (2 + 1) % 3 gives 0, Automatic. The 3 must match the number of words in
    // showValues.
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

void OptionsPanel::reflect(zw::Reflect& r) {
    r.field("musicVolume", musicVolume);
    r.field("effectsVolume", effectsVolume);
    r.field("fullscreenText", fullscreenText);
    r.field("drivingButtonsText", drivingButtonsText);
    r.field("frameRateText", frameRateText);
    r.method("toggleFullscreen", &OptionsPanel::toggleFullscreen);
    r.method("nextDrivingButtons", &OptionsPanel::nextDrivingButtons);
    r.method("toggleFrameRate", &OptionsPanel::toggleFrameRate);
}
