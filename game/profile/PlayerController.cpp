/*
 * Copies PlayerInfo into the panel's labels every frame, so a change made by any scene code shows
 * up without a notification. Two tables of member pointers tie the car and level labels to their
 * catalogue entries, and onUpdate walks them to pick text and colour. Resetting goes through a
 * confirmation panel: ResetPlayerInfo overwrites the class-wide fields, saves them if it can, and
 * closes that panel.
 */
#include "game/profile/PlayerController.h"

#include <iterator>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/common/Format.h"
#include "game/profile/CarCatalogue.h"
#include "game/profile/GameSettings.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/SaveControl.h"

namespace {
void show(const zw::Ref<zw::TextLabel>& label, const std::string& text) {
    // Labels are optional: an empty reference is skipped, so a scene may leave any of them out.
    if (label) label->text = text;
}
void show(const zw::Ref<zw::TextLabel>& label, const std::string& text, const zw::Color& color) {
    if (!label) return;
    label->text = text;
    label->color = color;
}

using PC = PlayerController;

// The panel's car labels (the A-Class has none); the Truck's always says "coming soon".
const struct {
    // Pointers to members rather than to labels let one constant table serve whichever
    // PlayerController instance is updating.
    CarType car;
    zw::Ref<zw::TextLabel> PC::*label;
    bool comingSoon;
} kCarLabels[] = {
    {CarType::CarMuscle, &PC::Car_Muscle, false},
    {CarType::Car4X4, &PC::Car_4X4, false},
    {CarType::CarMinivan, &PC::Car_Miniwan, false},
    {CarType::CarTruck, &PC::Car_Truck, true},
};

// LevelStatus_n by level, in the catalogue's order.
zw::Ref<zw::TextLabel> PC::*const kLevelStatus[] = {
#define ZW_LEVEL_STATUS(n, ...) &PC::LevelStatus_##n,
    ZW_LEVEL_NUMBERS(ZW_LEVEL_STATUS, ~)
#undef ZW_LEVEL_STATUS
};
// onUpdate indexes this table by catalogue position, so a missing entry would read past its end.
// The check covers the count, not the order.
static_assert(std::size(kLevelStatus) == kLevelCount);
} // namespace

void PlayerController::onCreate() {
    // The three colours are reflected fields, but values given to them before this point are
    // replaced by the constants.
    Color_StatusAvailable = kAvailable;
    Color_StatusClosed = kClosed;
    Color_StatusInFullVersion = kInFullVersion;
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

    for (const auto& c : kCarLabels) {
        const zw::Ref<zw::TextLabel>& label = this->*c.label;
        // comingSoon is tested before the flag, so the Truck keeps this text even when
        // CAR_TRUCK_ISAVAILABLE is true. For the other cars carInfo must find an entry, since its
        // result is dereferenced unchecked.
        if (c.comingSoon) show(label, "coming soon", Color_StatusInFullVersion);
        else if (*carInfo(c.car)->available) show(label, "available", Color_StatusAvailable);
        else show(label, "closed", Color_StatusClosed);
    }

    for (const LevelInfo& level : levelCatalogue()) {
        // The subtraction yields the level's position in the catalogue. It works only because
        // level is a reference into that array; looping over copies would give a meaningless
        // index.
        const zw::Ref<zw::TextLabel>& label = this->*kLevelStatus[&level - levelCatalogue().data()];
        if (level.comingSoon) {
            show(label, "coming soon", Color_StatusInFullVersion);
            continue;
        }
        // The stored fraction becomes a whole percentage, and the colour follows that number, not
        // the fraction, so text and colour agree. 0 uses the closed colour, 0.5 gives 50 and the
        // available colour, and 1.0 gives 100 and the grey of kInFullVersion.
        const std::int32_t p = roundedInt(*level.lastProgress * 100);
        const zw::Color& c = p == 0 ? Color_StatusClosed : p > 99 ? Color_StatusInFullVersion : Color_StatusAvailable;
        show(label, std::to_string(p) + " %", c);
    }
}

void PlayerController::ShowPlayerInfo() {
    if (PlayerInfoPanel) PlayerInfoPanel->setActive(true);
}
void PlayerController::HidePlayerInfo() {
    if (PlayerInfoPanel) PlayerInfoPanel->setActive(false);
}
void PlayerController::ShowPlayerResetMessage() {
    if (PlayerResetPanel) PlayerResetPanel->setActive(true);
}
void PlayerController::HidePlayerResetMessage() {
    if (PlayerResetPanel) PlayerResetPanel->setActive(false);
}

void PlayerController::ResetPlayerInfo() {
    // Overwrites every field in the snapshot's list, leaving 500 money, level 1 and the A-Class.
    // Constructing the profile also clears DEVELOPER_MODE, while MOBILE_CONTROL and the car
    // templates stay. This has to come before SavePlayer, or the old progress would be saved.
    Player(PlayerType::Default).SetDataToPlayerInfo();
    // Without a save object or its SaveControl, the reset still holds in memory but is not written
    // from here.
    if (SaveController)
        if (SaveControl* s = SaveController->get<SaveControl>()) s->SavePlayer();
    HidePlayerResetMessage();
}

void PlayerController::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, PlayerInfoPanel, PlayerResetPanel, SaveController, MobileControl, Zmoney, ZmoneyEarned,
              ZmoneySpent, RacesPlayed, Zombies, Homers, WoodenBoxes, ArmyBoxes, MetalBoxes);
// The level number is pasted into both the field name and its text, so 1 registers LevelStatus_1
// under "LevelStatus_1".
#define ZW_REFLECT_LEVEL_STATUS(n, ...) r.field("LevelStatus_" #n, LevelStatus_##n);
    ZW_LEVEL_NUMBERS(ZW_REFLECT_LEVEL_STATUS, ~)
#undef ZW_REFLECT_LEVEL_STATUS
    ZW_FIELDS(r, Car_Muscle, Car_4X4, Car_Miniwan, Car_Truck, Color_StatusAvailable, Color_StatusClosed,
              Color_StatusInFullVersion);
    ZW_METHODS(r, PlayerController, ShowPlayerInfo, HidePlayerInfo, ShowPlayerResetMessage,
               HidePlayerResetMessage, ResetPlayerInfo);
}
