/*
 * Runs the garage screen from one table, kRows, which ties each upgrade kind to its widgets,
 * sound, text and camera anchors. onStart hands out the car templates, puts the current car on the
 * stand and saves; onUpdate then redraws money, lock, message and rows from PlayerInfo and the
 * shown car's CarUpgradeControl. A purchase goes through buy to updateTicksAndPrice, which both
 * draws and sells a row, and ends in save and afterPurchase. Scrolling replaces currentCar, which
 * the other steps reach through shownUpgrades.
 */
#include "game/garage/GarageControl.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/sound/SoundSource.h"
#include "game/common/Format.h"
#include "game/common/Switch.h"
#include "game/garage/CarUpgradeControl.h"
#include "game/garage/GarageCameraControl.h"
#include "game/profile/CarCatalogue.h"
#include "game/profile/CarLocks.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/SaveControl.h"
#include "game/vehicle/CarCameraControl.h"
#include "game/vehicle/CarPhysicsControl.h"
#include "game/vehicle/JetEngineScript.h"

namespace {

// A price is charged as a whole amount, the fraction dropped; prices beyond the int range
// saturate rather than wrap into a negative charge.
std::int32_t priceToCharge(float price) {
    // NaN and both infinities have no int value, and casting them would be undefined; they become
    // the highest price.
    if (!std::isfinite(price)) return std::numeric_limits<std::int32_t>::max();
    // As a float this limit is really 2147483648, hence >=. The largest float below it is
    // 2147483520, which fits the cast.
    if (price >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (price <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(price);
}

std::int32_t saturatedAdd(std::int32_t a, std::int32_t b) {
    // The sum is taken in 64 bits so that it cannot overflow before the limits are tested:
    // 2147483000 + 1000 gives 2147484000, which is then cut to 2147483647.
    const std::int64_t s = static_cast<std::int64_t>(a) + b;
    if (s > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (s < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(s);
}

void playSoundOf(const zw::Ref<zw::SceneObject>& holder) {
    if (!holder) return;
    if (auto* source = holder->get<zw::SoundSource>()) source->play();
}

// A level outside the list gives null, so a car with fewer close views than levels simply gets no
// camera flight for the rest.
zw::SceneObject* anchorAt(const std::vector<zw::Ref<zw::SceneObject>>& list, std::int32_t level) {
    if (level < 0 || static_cast<std::size_t>(level) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(level)].get();
}

// One upgrade row of the garage screen: its button, ticks, price label, the sound and text of a
// purchase, and where the camera flies afterwards on the car's anchors. A kind with a close
// view per level (motor, armor) names the two lists, indexed by the car's new level; the others
// name one pair of anchors.
struct UpgradeRow {
    UpgradeType kind;
    // These are pointers to members, not to objects, so the constant table holds no garage or car;
    // they are applied with this->* or anchors->*.
    zw::Ref<zw::Button> GarageControl::*button;
    GarageControl::Ticks GarageControl::*ticks;
    zw::Ref<zw::TextLabel> GarageControl::*price;
    zw::Ref<zw::SceneObject> GarageControl::*sound;
    std::string GarageControl::*text;
    // The single pair is read only when camPositions is null, so a row without lists must name
    // both of these.
    zw::Ref<zw::SceneObject> CarCameraControl::*camPosition;
    zw::Ref<zw::SceneObject> CarCameraControl::*camTarget;
    // afterPurchase tests camPositions alone to choose between lists and pair; a row that sets it
    // must set camTargets too.
    std::vector<zw::Ref<zw::SceneObject>> CarCameraControl::*camPositions;
    std::vector<zw::Ref<zw::SceneObject>> CarCameraControl::*camTargets;
};

using G = GarageControl;
using A = CarCameraControl;

// The rows in the order of the screen.
const UpgradeRow kRows[] = {
    {UpgradeType::Motor, &G::BtnUpgradeMotor, &G::TicksMotorUpgrades, &G::UpgradePriceMotor, &G::UpgradeSound_Motor,
     &G::UpgradeText_Motor, nullptr, nullptr, &A::EngineCamPositions, &A::EngineCamTargets},
    {UpgradeType::Transmission, &G::BtnUpgradeTransmission, &G::TickTransmissionUpgrades,
     &G::UpgradePriceTransmission, &G::UpgradeSound_Transmission, &G::UpgradeText_Transmission,
     &A::TransmissionCamPosition, &A::TransmissionCamTarget, nullptr, nullptr},
    {UpgradeType::Cooling, &G::BtnUpgradeCooling, &G::TickCoolingUpgrades, &G::UpgradePriceColing,
     &G::UpgradeSound_Cooling, &G::UpgradeText_Cooling, &A::CoolingCamPosition, &A::CoolingCamTarget, nullptr, nullptr},
    {UpgradeType::Wheels, &G::BtnUpgradeUndercarriage, &G::TickUndercarriageUpgrades, &G::UpgradePriceUndercarriage,
     &G::UpgradeSound_Wheels, &G::UpgradeText_Wheels, &A::WheelsCamPosition, &A::WheelsCamTarget, nullptr, nullptr},
    {UpgradeType::Armor, &G::BtnUpgradeArmor, &G::TickArmorUpgrades, &G::UpgradePriceArmor, &G::UpgradeSound_Armor,
     &G::UpgradeText_Armor, nullptr, nullptr, &A::ArmorCamPositions, &A::ArmorCamTargets},
    {UpgradeType::Weapon, &G::BtnUpgradeWeapon, &G::TickWeaponUpgrades, &G::UpgradePriceWeapon,
     &G::UpgradeSound_Weapon, &G::UpgradeText_Weapon, &A::WeaponCamPosition, &A::WeaponCamTarget, nullptr, nullptr},
    {UpgradeType::NO2, &G::BtnUpgradeNO2, &G::TickNO2Upgrades, &G::UpgradePriceNO2, &G::UpgradeSound_NO2,
     &G::UpgradeText_NO2, &A::NO2CamPosition, &A::NO2CamTarget, nullptr, nullptr},
    {UpgradeType::Aerodynamics, &G::BtnUpgradeAerodynamics, &G::TickAerodynamicsUpgrades,
     &G::UpgradePriceAerodynamics, &G::UpgradeSound_Aerodynamics, &G::UpgradeText_Aerodynamics,
     &A::SpoilerCamPosition, &A::SpoilerCamTarget, nullptr, nullptr},
};

// Searches by kind rather than indexing, because the rows stand in screen order, which need not be
// the order of the enum.
const UpgradeRow& rowOf(UpgradeType kind) {
    for (const UpgradeRow& row : kRows)
        if (row.kind == kind) return row;
    return kRows[0]; // not reached: every kind has a row
}

// The garage's own template field of each car, in catalogue order.
zw::Ref<zw::SceneObject> GarageControl::*const kCarTemplates[] = {&G::CarAclass, &G::CarMuscle, &G::Car4x4,
                                                                   &G::CarMinivan, &G::CarTruck};
// templateOf indexes this table by catalogue position. The check catches a car added to only one
// of the two, but not a difference in order.
static_assert(std::size(kCarTemplates) == kCarCount);

} // namespace

// The index is the distance of `car` from the start of the catalogue, so the argument must refer
// to an entry of carCatalogue() itself; a copied CarInfo would give a meaningless index.
zw::Ref<zw::SceneObject>& GarageControl::templateOf(const CarInfo& car) {
    return this->*kCarTemplates[&car - carCatalogue().data()];
}

// ---- start --------------------------------------------------------------------------------

void GarageControl::onStart() {
    const std::array<zw::Ref<zw::SceneObject>*, 5> backdrops = {&Garage_1, &Garage_2, &Garage_3, &Garage_4, &Garage_5};
    const std::int32_t scene = PlayerInfo::ACTIVE_LEVEL_SCENENUMBER;
    // Scenes 4 to 8 stand for backdrops 0 to 4: scene 6 switches Garage_3 on and the other four
    // off. With any other number the backdrops stay as they are.
    if (scene >= 4 && scene <= 8) {
        for (std::size_t i = 0; i < backdrops.size(); ++i)
            setActiveIfSet(*backdrops[i], static_cast<std::int32_t>(i) == scene - 4);
    }

    for (const CarInfo& car : carCatalogue()) *car.stored = templateOf(car);

    instantiateCurrentCar();
    // This writes the progress as it stands in memory, so it must have been loaded before this
    // point; GarageColdStart runs earlier for that reason when the garage is the first scene.
    save();

    playerMessage = kWelcome;
    timer_current = 0;
    timer_limit = kWelcomeSeconds;
    showPlayerMessage = true;
}

void GarageControl::instantiateCurrentCar() {
    // An unknown car, or one without a template here, shows the first car.
    const CarInfo* current = carInfo(PlayerInfo::CURRENT_CAR);
    // A copy of the reference, so that the fallback below does not write CarAclass into the car's
    // own template field.
    zw::Ref<zw::SceneObject> pick = current ? templateOf(*current) : CarAclass;
    if (!pick) pick = CarAclass;
    if (pick) spawnOnStand(*pick);
}

// Overwrites currentCar without removing the copy it named before, so a caller replacing a car has
// to retire the old one first, as scrollTo does.
void GarageControl::spawnOnStand(zw::SceneObject& original) {
    zw::SceneObject& copy = world().spawn(original, CarPosition.get());
    currentCar = &copy;
    if (CarPosition) copy.transform().setPosition(CarPosition->transform().position());
}

void GarageControl::save() {
    if (!SaveController) return;
    if (auto* saver = SaveController->get<SaveControl>()) saver->SavePlayer();
}

// Null when the stand is empty or the car carries no CarUpgradeControl; callers have to test for
// it.
CarUpgradeControl* GarageControl::shownUpgrades() const {
    if (!currentCar) return nullptr;
    return currentCar->get<CarUpgradeControl>();
}

// ---- every frame --------------------------------------------------------------------------

void GarageControl::onUpdate() {
    if (Money) Money->text = std::to_string(PlayerInfo::MONEY);

    CarUpgradeControl* car = shownUpgrades();
    // Comes before the message block because a locked car clears showPlayerMessage, and the panel
    // is then hidden in this same frame.
    if (car) lockCheck(car->carType);

    if (showPlayerMessage) {
        setActiveIfSet(PlayerMessagePanel, true);
        if (PlayerMessageText) PlayerMessageText->text = playerMessage;
        timer_current += world().time().delta;
        if (timer_current >= timer_limit) showPlayerMessage = false; // the panel goes next frame
    } else {
        setActiveIfSet(PlayerMessagePanel, false);
        if (PlayerMessageText) PlayerMessageText->text.clear();
        timer_current = 0;
    }

    if (car) refreshRows(*car);
}

void GarageControl::lockCheck(CarType type) {
    // There are three outcomes: no value for an unknown car, an empty text for one that is open,
    // and the text to show for one that is locked.
    const std::optional<std::string> lock = carLockText(type);
    if (!lock) return; // not one of the five: leave the screen as it is
    if (lock->empty()) {
        setActiveIfSet(LockedPanel, false);
        setUIButtonsInteractive(true);
    } else {
        setActiveIfSet(LockedPanel, true);
        if (LockedLabel) LockedLabel->text = *lock;
        setUIButtonsInteractive(false);
    }
}

void GarageControl::refreshRows(CarUpgradeControl& c) {
    for (const UpgradeRow& row : kRows) {
        const CarUpgradeControl::Kind& k = CarUpgradeControl::kind(row.kind);
        // The false makes this a redraw only. It runs every frame, so a level raised by a purchase
        // shows up here without further notice.
        updateTicksAndPrice(row.kind, this->*row.ticks, c.*k.level, c.*k.prices, this->*row.price, false);
    }
}

void GarageControl::setUIButtonsInteractive(bool status) {
    // On the last level's backdrop the race can always be started, whatever car stands here.
    const bool lastLevel = Garage_5 && Garage_5->activeSelf();
    if (BtnRaceStart) BtnRaceStart->interactable = lastLevel ? true : status;
    for (const UpgradeRow& row : kRows)
        if (const zw::Ref<zw::Button>& b = this->*row.button) b->interactable = status;
    // Repeated each frame while a locked car is on show, so no message lasts over it, not even the
    // welcome set in onStart.
    if (!status) showPlayerMessage = false;
}

// Replaces a message still on show and restarts its clock: a second purchase 4 seconds into a 5
// second message gets its own full 5 seconds.
void GarageControl::showMessage(const std::string& message, float duration) {
    playerMessage = message;
    timer_limit = duration;
    timer_current = 0;
    showPlayerMessage = true;
}

// ---- buying -------------------------------------------------------------------------------

void GarageControl::UpgradeMotor() { buy(UpgradeType::Motor); }
void GarageControl::UpgradeTransmission() { buy(UpgradeType::Transmission); }
void GarageControl::UpgradeCooling() { buy(UpgradeType::Cooling); }
void GarageControl::UpgradeArmor() { buy(UpgradeType::Armor); }
void GarageControl::UpgradeWeapon() { buy(UpgradeType::Weapon); }
// The undercarriage button sells the Wheels kind, matching its row in kRows.
void GarageControl::UpgradeUndercarriage() { buy(UpgradeType::Wheels); }
void GarageControl::UpgradeNO2() { buy(UpgradeType::NO2); }
void GarageControl::UpgradeAerodynamics() { buy(UpgradeType::Aerodynamics); }

void GarageControl::buy(UpgradeType kind) {
    CarUpgradeControl* c = shownUpgrades();
    if (!c) return;
    const UpgradeRow& row = rowOf(kind);
    const CarUpgradeControl::Kind& k = CarUpgradeControl::kind(kind);
    // The level is passed by value, so updateTicksAndPrice goes on working with the level from
    // before the raise.
    updateTicksAndPrice(kind, this->*row.ticks, c->*k.level, c->*k.prices, this->*row.price, true);
}

// The order is: refuse at the maximum, find the price, charge, redraw, raise, save, show the
// effects. Each refusal returns before anything is charged or raised. prices is indexed by the
// level being bought: at level 2 the next is prices[3], and with five prices level 4 is the last.
// From level 0 up, prices[0] is never read.
void GarageControl::updateTicksAndPrice(UpgradeType upgradeType, const Ticks& ticks, std::int32_t level,
                                        const std::vector<float>& prices, const zw::Ref<zw::TextLabel>& priceText,
                                        bool chargeMoney) {
    // The maximum is recognised by the label, which an earlier refresh wrote, not by the level. A
    // row without a label skips this test and is stopped by the bounds check below.
    if (chargeMoney && priceText && priceText->text == TextForMaxLevel) {
        if (!DeveloperMode) {
            showMessage(kMaxLevelReached, PlayerMessageDuration);
            return;
        }
        // Changes only the local copy, so the price charged is prices[1]; the raise further down
        // still works from the car's own level.
        level = 0; // the developer buys round again from the first price
    }
    // Widened before adding, so that even a level of 2147483647 gives 2147483648 instead of
    // overflowing.
    const std::int64_t next = static_cast<std::int64_t>(level) + 1;
    if (chargeMoney) {
        // Before the first refresh a bought-out row has no "MAX" yet: no price, no sale.
        if (next < 0 || next >= static_cast<std::int64_t>(prices.size())) return;
        const std::int32_t price = priceToCharge(prices[static_cast<std::size_t>(next)]);
        // A developer who can afford the price pays like anyone else. One who cannot falls through
        // both branches: nothing is charged or counted as spent, and the sale goes on.
        if (PlayerInfo::MONEY >= price) {
            PlayerInfo::MONEY -= price;
            PlayerInfo::MONEY_SPENT = saturatedAdd(PlayerInfo::MONEY_SPENT, price);
        } else if (!DeveloperMode) {
            showMessage(UpgradeText_NoMoney, PlayerMessageDuration);
            playSoundOf(NotEnoughMoneySound);
            return;
        }
    }

    // The bound is <= because at the last level next equals the size and the ticks must still be
    // drawn. At level 2, ticks 0 and 1 get the bought colour and the rest the disabled one. After
    // a sale this still draws the old level, until the next refreshRows.
    if (next >= 0 && next <= static_cast<std::int64_t>(prices.size())) {
        for (std::size_t i = 0; i < ticks.size(); ++i)
            if (ticks[i]) ticks[i]->color = static_cast<std::int64_t>(i) < level ? TicksColor : TicksDisabledColor;
    }
    if (priceText) {
        // Strictly below the size here: with five prices, level 3 shows prices[4] and level 4
        // shows the maximum text, which the test at the top looks for on the next press.
        if (next >= 0 && next < static_cast<std::int64_t>(prices.size()))
            priceText->text = floatText(prices[static_cast<std::size_t>(next)]);
        else
            priceText->text = TextForMaxLevel;
    }
    // A refresh ends here; what follows belongs to a sale that went through.
    if (!chargeMoney) return;

    CarUpgradeControl* car = shownUpgrades();
    if (!car) return;
    (car->*CarUpgradeControl::kind(upgradeType).raise)();
    // Charged and raised first, then saved: a save that fails leaves the previous file whole
    // and the player told once; nothing bought here is taken back.
    save();
    // Must follow the raise, since the close view of a motor or armor is chosen by the car's new
    // level.
    afterPurchase(upgradeType, *car);
}

// Shows the result of a sale already charged and saved. Each effect is optional: a missing sound,
// camera or anchor skips that effect and leaves the others.
void GarageControl::afterPurchase(UpgradeType kind, CarUpgradeControl& car) {
    const UpgradeRow& row = rowOf(kind);
    showMessage(this->*row.text, PlayerMessageDuration);

    if (kind == UpgradeType::NO2) {
        if (auto* sim = car.object().get<CarPhysicsControl>()) {
            // Switches on the nozzles of the copy already on the stand, so the car need not be
            // spawned again to carry them.
            for (const auto& nozzle : sim->NO2Particles) {
                if (!nozzle) continue;
                nozzle->setActive(true);
                if (auto* jet = nozzle->get<JetEngineScript>()) jet->install();
            }
        }
    }

    GarageCameraControl* camera = CameraController ? CameraController->get<GarageCameraControl>() : nullptr;
    CarCameraControl* anchors = car.object().getInChildren<CarCameraControl>(true);
    if (camera && anchors) {
        zw::SceneObject* position = nullptr;
        zw::SceneObject* target = nullptr;
        if (row.camPositions) {
            // Read after the raise: a motor gone from level 1 to 2 uses element 2 of both lists.
            const std::int32_t level = car.*CarUpgradeControl::kind(kind).level;
            position = anchorAt(anchors->*row.camPositions, level);
            target = anchorAt(anchors->*row.camTargets, level);
        } else {
            position = (anchors->*row.camPosition).get();
            target = (anchors->*row.camTarget).get();
        }
        // The camera ignores this call while an earlier flight is running, so a quick second
        // purchase does not turn it aside.
        if (position && target) camera->goToCameraPosition(*position, *target);
    }

    playSoundOf(this->*row.sound);
}

// ---- scrolling ----------------------------------------------------------------------------

void GarageControl::ScrollCarRight() { scrollTo(neighbour(+1)); }
void GarageControl::ScrollCarLeft() { scrollTo(neighbour(-1)); }

zw::Ref<zw::SceneObject> GarageControl::neighbour(int step) {
    // From an unknown car (or none) either arrow leads to the first car.
    const CarUpgradeControl* c = shownUpgrades();
    const CarInfo* shown = c ? carInfo(c->carType) : nullptr;
    return shown ? templateOf(carAfter(*shown, step)) : CarAclass;
}

// Retires the old car, spawns the next, records it as the current one and returns the camera to
// the main view. With neither `next` nor CarAclass set it stops with the stand empty, and
// PlayerInfo keeps the former car.
void GarageControl::scrollTo(zw::Ref<zw::SceneObject> next) {
    showPlayerMessage = false;
    if (currentCar) {
        // Destroying waits for the end of the frame; switched off now, the old car is neither
        // drawn nor found by anything that reads the garage (camera, screen) until it goes.
        zw::SceneObject& old = *currentCar;
        // Cleared before the old car is switched off, so that currentCar never names a car on its
        // way out. The local reference stays usable because the object lives until the end of the
        // frame.
        currentCar = nullptr;
        old.setActive(false);
        world().destroy(old);
    }
    if (!next) next = CarAclass;
    if (!next) return;
    spawnOnStand(*next);
    // Has to follow spawnOnStand, as it reads the type from the new currentCar. The choice is only
    // held in memory here; no save is made.
    SetCurentCar(currentCar.get());
    if (currentCar && CarPosition) currentCar->transform().setPosition(CarPosition->transform().position());
    if (CameraController) {
        if (auto* camera = CameraController->get<GarageCameraControl>()) {
            camera->showMainView = true;
            // A flight under way is heading for an anchor of the old car, so its three stages are
            // cancelled along with the switch to the main view.
            camera->showStartRadiusPosition = camera->showFinishRadiusPosition = camera->showFinishPosition = false;
        }
    }
}

// Takes the car from currentCar, not from the argument. A locked car is recorded as well;
// lockCheck blocks its buttons separately.
void GarageControl::SetCurentCar(zw::SceneObject* /*car*/) {
    if (const CarUpgradeControl* c = shownUpgrades()) PlayerInfo::CURRENT_CAR = c->carType;
}

// ---- support panel ------------------------------------------------------------------------

void GarageControl::ShowDonatePanel() { setActiveIfSet(DonatePanel, true); }
void GarageControl::HideDonatePanel() { setActiveIfSet(DonatePanel, false); }

void GarageControl::reflect(zw::Reflect& r) {
    // The message text, its timers and the maximum text are not listed; they start from their
    // defaults and are set by the code above.
    ZW_FIELDS(r, DeveloperMode, SaveController, Money, CarPosition, Car4x4, CarAclass, CarMuscle, CarMinivan,
              CarTruck, LockedPanel, LockedLabel, BtnUpgradeMotor, BtnUpgradeTransmission, BtnUpgradeCooling,
              BtnUpgradeUndercarriage, BtnUpgradeArmor, BtnUpgradeWeapon, BtnUpgradeNO2,
              BtnUpgradeAerodynamics, BtnRaceStart, DonatePanel, TicksColor, TicksDisabledColor,
              TicksMotorUpgrades, UpgradePriceMotor, TickTransmissionUpgrades, UpgradePriceTransmission,
              TickCoolingUpgrades, UpgradePriceColing, TickUndercarriageUpgrades, UpgradePriceUndercarriage,
              TickArmorUpgrades, UpgradePriceArmor, TickWeaponUpgrades, UpgradePriceWeapon, TickNO2Upgrades,
              UpgradePriceNO2, TickAerodynamicsUpgrades, UpgradePriceAerodynamics, Garage_1, Garage_2,
              Garage_3, Garage_4, Garage_5, CameraController, UpgradeSound_Motor, UpgradeSound_Transmission,
              UpgradeSound_Cooling, UpgradeSound_Wheels, UpgradeSound_Armor, UpgradeSound_Weapon,
              UpgradeSound_Aerodynamics, UpgradeSound_NO2, UpgradeText_Motor, UpgradeText_Transmission,
              UpgradeText_Cooling, UpgradeText_Wheels, UpgradeText_Armor, UpgradeText_Weapon,
              UpgradeText_Aerodynamics, UpgradeText_NO2, UpgradeText_NoMoney, UpgradeText_MaxLevel,
              NotEnoughMoneySound, currentCar, TimerForUILock, PlayerMessageText, PlayerMessagePanel,
              PlayerMessageDuration);
    // Registers the button handlers by name, so a renamed method has to be renamed here and
    // wherever that name is used.
    ZW_METHODS(r, GarageControl, UpgradeMotor, UpgradeTransmission, UpgradeCooling, UpgradeArmor,
               UpgradeWeapon, UpgradeUndercarriage, UpgradeNO2, UpgradeAerodynamics, ScrollCarLeft,
               ScrollCarRight, ShowDonatePanel, HideDonatePanel);
}
