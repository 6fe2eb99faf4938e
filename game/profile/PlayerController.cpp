/*
 * Shows the class-wide PlayerInfo on the player panel and resets it on request. onUpdate rewrites
 * the labels from PlayerInfo every frame, so code that changes a figure has no need to notify the
 * panel. ResetPlayerInfo goes the other way: it puts a starting profile into PlayerInfo and asks
 * the save component to store it. Labels, panels and the save object are optional, and unset ones
 * are passed over.
 */
#include "game/profile/PlayerController.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/common/Format.h"
#include "game/profile/GameSettings.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/SaveControl.h"

namespace {
void show(const zw::Ref<zw::TextLabel>& label, const std::string& text) {
    if (label) label->text = text;
}
void show(const zw::Ref<zw::TextLabel>& label, const std::string& text, const zw::Color& color) {
    if (!label) return;
    label->text = text;
    label->color = color;
}
} // namespace

void PlayerController::onCreate() {
    // The constants replace whatever the three colour fields held before, so a lasting change of
    // colour belongs in the header's constants or after this call.
    Color_StatusAvailable = kAvailable;
    Color_StatusClosed = kClosed;
    Color_StatusInFullVersion = kInFullVersion;
    // This has to come before applyDrivingButtons, or the panel's setting would overwrite the
    // player's choice.
    PlayerInfo::MOBILE_CONTROL = MobileControl;
    // The player's own choice in the options, when made, wins over the panel's setting.
    GameSettings::applyDrivingButtons();
}

void PlayerController::onUpdate() {
    show(Zmoney, std::to_string(PlayerInfo::MONEY));
    show(ZmoneyEarned, std::to_string(PlayerInfo::MONEY_EARNED));
    show(ZmoneySpent, std::to_string(PlayerInfo::MONEY_SPENT));
    show(RacesPlayed, std::to_string(PlayerInfo::RACES_COUNT));
    show(WoodenBoxes, std::to_string(PlayerInfo::RESULTS_WOODENBOXES));
    show(ArmyBoxes, std::to_string(PlayerInfo::RESULTS_ARMYNBOXES));
    show(MetalBoxes, std::to_string(PlayerInfo::RESULTS_METALBOXES));
    show(Zombies, std::to_string(PlayerInfo::RESULTS_ZOMBIES));
    show(Homers, std::to_string(PlayerInfo::RESULTS_HOMERS));

    const auto car = [this](const zw::Ref<zw::TextLabel>& label, bool available) {
        if (available) show(label, "available", Color_StatusAvailable);
        else show(label, "closed", Color_StatusClosed);
    };
    car(Car_Muscle, PlayerInfo::CAR_MUSCLE_ISAVAILABLE);
    car(Car_4X4, PlayerInfo::CAR_4X4_ISAVAILABLE);
    car(Car_Miniwan, PlayerInfo::CAR_MINIVAN_ISAVAILABLE);
    // The truck's label is fixed and does not look at CAR_TRUCK_ISAVAILABLE; level 5 below is
    // likewise shown without its progress.
    show(Car_Truck, "coming soon", Color_StatusInFullVersion);

    const auto level = [this](const zw::Ref<zw::TextLabel>& label, float progress) {
        const std::int32_t p = roundedInt(progress * 100);
        // The colour is picked from the rounded percentage, so it agrees with the number shown: 0
        // gives "0 %" in the closed colour, 0.5 gives "50 %" in the available colour, and 1 gives
        // "100 %" in the grey that also marks "coming soon".
        const zw::Color& c = p == 0 ? Color_StatusClosed : p > 99 ? Color_StatusInFullVersion : Color_StatusAvailable;
        show(label, std::to_string(p) + " %", c);
    };
    level(LevelStatus_1, PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL1);
    level(LevelStatus_2, PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL2);
    level(LevelStatus_3, PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL3);
    level(LevelStatus_4, PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL4);
    show(LevelStatus_5, "coming soon", Color_StatusInFullVersion);
}

void PlayerController::ShowPlayerInfo() {
    if (PlayerInfoPanel) PlayerInfoPanel->setActive(true);
}
void PlayerController::HidePlayerInfo() {
    if (PlayerInfoPanel) PlayerInfoPanel->setActive(false);
}
// This only asks for confirmation; progress stays untouched until ResetPlayerInfo is called.
void PlayerController::ShowPlayerResetMessage() {
    if (PlayerResetPanel) PlayerResetPanel->setActive(true);
}
void PlayerController::HidePlayerResetMessage() {
    if (PlayerResetPanel) PlayerResetPanel->setActive(false);
}

void PlayerController::ResetPlayerInfo() {
    // Building the Default profile also clears DEVELOPER_MODE, and the copy then replaces the data
    // fields of PlayerInfo, leaving MOBILE_CONTROL and the car templates alone. It must precede
    // SavePlayer, so that the starting values are what gets saved. Without a save component the
    // reset still holds in memory, but this method stores nothing.
    Player(PlayerType::Default).SetDataToPlayerInfo();
    if (SaveController)
        if (SaveControl* s = SaveController->get<SaveControl>()) s->SavePlayer();
    HidePlayerResetMessage();
}

// The strings are the names under which fields and methods are reached from outside, so renaming a
// member does not require changing its string.
void PlayerController::reflect(zw::Reflect& r) {
    r.field("PlayerInfoPanel", PlayerInfoPanel);
    r.field("PlayerResetPanel", PlayerResetPanel);
    r.field("SaveController", SaveController);
    r.field("MobileControl", MobileControl);
    r.field("Zmoney", Zmoney);
    r.field("ZmoneyEarned", ZmoneyEarned);
    r.field("ZmoneySpent", ZmoneySpent);
    r.field("RacesPlayed", RacesPlayed);
    r.field("Zombies", Zombies);
    r.field("Homers", Homers);
    r.field("WoodenBoxes", WoodenBoxes);
    r.field("ArmyBoxes", ArmyBoxes);
    r.field("MetalBoxes", MetalBoxes);
    r.field("LevelStatus_1", LevelStatus_1);
    r.field("LevelStatus_2", LevelStatus_2);
    r.field("LevelStatus_3", LevelStatus_3);
    r.field("LevelStatus_4", LevelStatus_4);
    r.field("LevelStatus_5", LevelStatus_5);
    r.field("Car_Muscle", Car_Muscle);
    r.field("Car_4X4", Car_4X4);
    r.field("Car_Miniwan", Car_Miniwan);
    r.field("Car_Truck", Car_Truck);
    r.field("Color_StatusAvailable", Color_StatusAvailable);
    r.field("Color_StatusClosed", Color_StatusClosed);
    r.field("Color_StatusInFullVersion", Color_StatusInFullVersion);
    r.method("ShowPlayerInfo", &PlayerController::ShowPlayerInfo);
    r.method("HidePlayerInfo", &PlayerController::HidePlayerInfo);
    r.method("ShowPlayerResetMessage", &PlayerController::ShowPlayerResetMessage);
    r.method("HidePlayerResetMessage", &PlayerController::HidePlayerResetMessage);
    r.method("ResetPlayerInfo", &PlayerController::ResetPlayerInfo);
}
