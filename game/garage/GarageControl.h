// The garage: shows one car at a time on the stand, scrolls through the five cars, locks the
// buttons for a car not yet won, lists each upgrade kind as ticks (one per level from 1) and
// the next price, and sells upgrades. A purchase charges PlayerInfo.MONEY, has the car raise its
// level (CarUpgradeControl), saves the progress file, then shows a message, plays a sound and
// flies the camera to the part just fitted. When it starts it also switches on the backdrop of
// the level the player is on and hands the five car templates to PlayerInfo for the race.
//
// A failed save after a purchase keeps what was charged and raised in memory: the save is atomic
// (the previous file stays whole) and SaveControl tells the player once that progress was not
// kept. The next successful save writes everything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/common/Enums.h"

class CarUpgradeControl;
struct CarInfo;

class GarageControl : public zw::Component {
    ZW_COMPONENT(GarageControl)
public:
    // A purchase with too little money goes through free, and one at the last level is
    // charged at the price of level 1 and passed to the car (which wraps or stays).
    bool DeveloperMode = false;
    zw::Ref<zw::SceneObject> SaveController; // carries SaveControl
    zw::Ref<zw::TextLabel> Money;
    zw::Ref<zw::SceneObject> CarPosition; // the stand: parent and position of the shown car
    zw::Ref<zw::SceneObject> Car4x4;      // the five car templates
    zw::Ref<zw::SceneObject> CarAclass;
    zw::Ref<zw::SceneObject> CarMuscle;
    zw::Ref<zw::SceneObject> CarMinivan;
    zw::Ref<zw::SceneObject> CarTruck;
    zw::Ref<zw::SceneObject> LockedPanel;
    zw::Ref<zw::TextLabel> LockedLabel;
    zw::Ref<zw::Button> BtnUpgradeMotor;
    zw::Ref<zw::Button> BtnUpgradeTransmission;
    zw::Ref<zw::Button> BtnUpgradeCooling;
    zw::Ref<zw::Button> BtnUpgradeUndercarriage;
    zw::Ref<zw::Button> BtnUpgradeArmor;
    zw::Ref<zw::Button> BtnUpgradeWeapon;
    zw::Ref<zw::Button> BtnUpgradeNO2;
    zw::Ref<zw::Button> BtnUpgradeAerodynamics;
    zw::Ref<zw::Button> BtnRaceStart;
    zw::Ref<zw::SceneObject> DonatePanel; // may be unassigned
    zw::Color TicksColor{1, 1, 1, 1};         // tick of a bought level
    zw::Color TicksDisabledColor{1, 1, 1, 0.25f}; // tick of a level not bought
    using Ticks = std::vector<zw::Ref<zw::Image>>;
    Ticks TicksMotorUpgrades;
    zw::Ref<zw::TextLabel> UpgradePriceMotor;
    Ticks TickTransmissionUpgrades;
    zw::Ref<zw::TextLabel> UpgradePriceTransmission;
    Ticks TickCoolingUpgrades;
    zw::Ref<zw::TextLabel> UpgradePriceColing;
    Ticks TickUndercarriageUpgrades;
    zw::Ref<zw::TextLabel> UpgradePriceUndercarriage;
    Ticks TickArmorUpgrades;
    zw::Ref<zw::TextLabel> UpgradePriceArmor;
    Ticks TickWeaponUpgrades;
    zw::Ref<zw::TextLabel> UpgradePriceWeapon;
    Ticks TickNO2Upgrades;
    zw::Ref<zw::TextLabel> UpgradePriceNO2;
    Ticks TickAerodynamicsUpgrades;
    zw::Ref<zw::TextLabel> UpgradePriceAerodynamics;
    zw::Ref<zw::SceneObject> Garage_1; // backdrops of levels 1 to 5
    zw::Ref<zw::SceneObject> Garage_2;
    zw::Ref<zw::SceneObject> Garage_3;
    zw::Ref<zw::SceneObject> Garage_4;
    zw::Ref<zw::SceneObject> Garage_5;
    zw::Ref<zw::SceneObject> CameraController; // carries GarageCameraControl
    zw::Ref<zw::SceneObject> UpgradeSound_Motor; // each carries a SoundSource (or plays nothing)
    zw::Ref<zw::SceneObject> UpgradeSound_Transmission;
    zw::Ref<zw::SceneObject> UpgradeSound_Cooling;
    zw::Ref<zw::SceneObject> UpgradeSound_Wheels;
    zw::Ref<zw::SceneObject> UpgradeSound_Armor;
    zw::Ref<zw::SceneObject> UpgradeSound_Weapon;
    zw::Ref<zw::SceneObject> UpgradeSound_Aerodynamics;
    zw::Ref<zw::SceneObject> UpgradeSound_NO2;
    std::string UpgradeText_Motor; // shown after a purchase of that kind
    std::string UpgradeText_Transmission;
    std::string UpgradeText_Cooling;
    std::string UpgradeText_Wheels;
    std::string UpgradeText_Armor;
    std::string UpgradeText_Weapon;
    std::string UpgradeText_Aerodynamics;
    std::string UpgradeText_NO2;
    std::string UpgradeText_NoMoney;
    std::string UpgradeText_MaxLevel; // kept for the scenes; the maximum check has its own text
    zw::Ref<zw::SceneObject> NotEnoughMoneySound;
    zw::Ref<zw::SceneObject> currentCar; // the spawned copy on the stand; the garage camera reads it
    float TimerForUILock = 0;            // kept for the scenes; nothing reads it

private:
    std::string TextForMaxLevel = "MAX"; // what a price label reads at the last level
    float timer_current = 0;             // seconds the message has been on show
    float timer_limit = 0;               // seconds it is to stay
    bool showPlayerMessage = false;
    std::string playerMessage;

public:
    zw::Ref<zw::TextLabel> PlayerMessageText;
    zw::Ref<zw::SceneObject> PlayerMessagePanel;
    float PlayerMessageDuration = 5; // seconds a purchase message stays

    static constexpr const char* kWelcome = "Buy upgrades for your car and press <RACING>";
    static constexpr const char* kMaxLevelReached = "Maximum level is already achieved!";
    static constexpr float kWelcomeSeconds = 10;

    void UpgradeMotor();
    void UpgradeTransmission();
    void UpgradeCooling();
    void UpgradeArmor();
    void UpgradeWeapon();
    void UpgradeUndercarriage();
    void UpgradeNO2();
    void UpgradeAerodynamics();
    void ScrollCarLeft();
    void ScrollCarRight();
    void ShowDonatePanel();
    void HideDonatePanel();

    // The message on show, for the screen and for tests; "" when none is.
    bool messageShown() const { return showPlayerMessage; }
    const std::string& message() const { return playerMessage; }
    float messageLimit() const { return timer_limit; }

    void onStart() override;
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    // One upgrade row: refreshes its ticks and price, and with `chargeMoney` sells its next level.
    void updateTicksAndPrice(UpgradeType upgradeType, const Ticks& ticks, std::int32_t level,
                             const std::vector<float>& prices, const zw::Ref<zw::TextLabel>& priceText,
                             bool chargeMoney);
    void setUIButtonsInteractive(bool status);
    void showMessage(const std::string& message, float duration);
    void instantiateCurrentCar();
    void SetCurentCar(zw::SceneObject* car);

    void buy(UpgradeType kind);
    void refreshRows(CarUpgradeControl& car);
    void lockCheck(CarType type);
    void afterPurchase(UpgradeType kind, CarUpgradeControl& car);
    void scrollTo(zw::Ref<zw::SceneObject> next);
    // The template of the car `step` places on from the one shown, round the catalogue.
    zw::Ref<zw::SceneObject> neighbour(int step);
    // This garage's template field of a car (CarAclass, …).
    zw::Ref<zw::SceneObject>& templateOf(const CarInfo& car);
    void spawnOnStand(zw::SceneObject& original);
    void save();
    CarUpgradeControl* shownUpgrades() const;
};
