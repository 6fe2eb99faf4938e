// The garage controller on a small garage built in code (GarageFixture.h): what it does when it
// starts, the lock check, selling and refusing upgrades, the ticks and the price label, the
// player message, scrolling through the cars, and when the progress file is written.
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/App.h"
#include "engine/io/Files.h"
#include "game/common/Format.h"
#include "tests/game/garage/GarageFixture.h"

using namespace garage_test;

namespace {

// Drives GarageControl through its public methods, the way the buttons would, and reads the
// outcome from PlayerInfo, the car on show, the labels and ticks, the camera and the progress
// file. Tests set PlayerInfo and the templates' prices before the first frame, because the garage
// starts in that frame and takes its state from them. Purchases change money and levels at once,
// while labels, ticks and the lock state are brought up to date by a later frame. Tests about
// saving call forgetSave first, since the start itself writes the file.
bool sameColor(zw::Color a, zw::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

} // namespace

// ---- start ---------------------------------------------------------------------------------

TEST_F(GarageTest, StartSwitchesTheBackdropOfTheLevelScene) {
    // The flags in "on" stand for Garage_1 to Garage_5 in order, so scene 4 leaves just the first
    // one on and scene 8 just the fifth.
    struct Case {
        std::int32_t scene;
        std::array<bool, 5> on;
    };
    // 3 and 9 are no level's scene: the backdrops stay as the scene has them (all on here).
    const Case cases[] = {{3, {true, true, true, true, true}},
                          {4, {true, false, false, false, false}},
                          {8, {false, false, false, false, true}},
                          {9, {true, true, true, true, true}}};
    for (const Case& c : cases) {
        // Has to be set before the frame below, in which the garage starts and reads it.
        PlayerInfo::ACTIVE_LEVEL_SCENENUMBER = c.scene;
        zw::SceneObject* created[5];
        buildGarage();
        for (int i = 0; i < 5; ++i) created[i] = backdrops[static_cast<std::size_t>(i)];
        frames(1);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(created[i]->activeSelf(), c.on[static_cast<std::size_t>(i)]) << "scene " << c.scene << " Garage_" << i + 1;
        // Tear this garage down before the next case builds its own.
        for (zw::SceneObject* root : std::vector<zw::SceneObject*>(world.roots())) world.destroy(*root);
        // Destroyed objects go away during a frame, so without this one the next garage would be
        // built beside the old one.
        frames(1);
    }
}

TEST_F(GarageTest, StartHandsOverTheTemplatesShowsTheCurrentCarAndSaves) {
    // A car other than the first, so that a start which ignored the saved choice would show.
    PlayerInfo::CURRENT_CAR = CarType::CarMinivan;
    PlayerInfo::MONEY = 4321;
    openGarage();
    EXPECT_EQ(PlayerInfo::CAR_ACLASS.get(), templates[0]);
    EXPECT_EQ(PlayerInfo::CAR_MUSCLE.get(), templates[1]);
    EXPECT_EQ(PlayerInfo::CAR_4X4.get(), templates[2]);
    EXPECT_EQ(PlayerInfo::CAR_MINIVAN.get(), templates[3]);
    EXPECT_EQ(PlayerInfo::CAR_TRUCK.get(), templates[4]);
    ASSERT_TRUE(garage->currentCar);
    EXPECT_EQ(shown().carType, CarType::CarMinivan);
    // The car on show hangs under CarPosition, which places it on the stand.
    EXPECT_EQ(&garage->currentCar->transform().parent()->object(), garage->CarPosition.get());
    EXPECT_EQ(garage->Money->text, "4321");
    ASSERT_TRUE(progressSaved());
    // Decoding the file proves more than its existence: the money set before the start must come
    // back from the bytes.
    std::string bytes;
    ASSERT_TRUE(zw::readFile(progressFile(), bytes, nullptr, 1 << 20));
    auto saved = SaveControl::snapshotFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->MONEY, 4321);
}

// ---- the lock check ------------------------------------------------------------------------

TEST_F(GarageTest, LockedCarsShowTheirMessageAndDisableTheButtons) {
    struct Case {
        CarType car;
        bool* flag;
        const char* message; // nullptr: never locked
    };
    const Case cases[] = {{CarType::CarAclass, &PlayerInfo::CAR_ACLASS_ISAVAILABLE, nullptr},
                          {CarType::CarMuscle, &PlayerInfo::CAR_MUSCLE_ISAVAILABLE, "Complete level 1 to unlock the car"},
                          {CarType::Car4X4, &PlayerInfo::CAR_4X4_ISAVAILABLE, "Complete level 2 to unlock the car"},
                          {CarType::CarMinivan, &PlayerInfo::CAR_MINIVAN_ISAVAILABLE, "Complete level 3 to unlock the car"},
                          {CarType::CarTruck, &PlayerInfo::CAR_TRUCK_ISAVAILABLE, "Will be available soon"}};
    // Scene 4 puts the first backdrop on. On the fifth one the race button would stay enabled over
    // a locked car, as the next test shows.
    PlayerInfo::ACTIVE_LEVEL_SCENENUMBER = 4;
    openGarage();
    // The cases follow the order of ScrollCarRight, which runs at the end of each round, so the
    // car on show always matches the case. The assert stops the test if the two ever drift apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.car));
        ASSERT_EQ(shown().carType, c.car);
        // Locked comes first, then available, so the second pass also proves that the panel goes
        // away and the buttons come back when a car is unlocked while on show.
        for (bool available : {false, true}) {
            *c.flag = available;
            frames(1);
            // The A class has no message and must stay usable even with its flag set to false.
            const bool locked = c.message && !available;
            EXPECT_EQ(garage->LockedPanel->activeSelf(), locked);
            if (locked) {
                EXPECT_EQ(garage->LockedLabel->text, c.message);
                EXPECT_FALSE(garage->messageShown()); // no message over a locked car
            }
            for (Row& r : rows()) EXPECT_EQ((*r.button)->interactable, !locked);
            EXPECT_EQ(garage->BtnRaceStart->interactable, !locked);
        }
        garage->ScrollCarRight();
        frames(1);
    }
}

// The exception covers the race button alone: the locked panel still shows and the upgrade buttons
// stay disabled.
TEST_F(GarageTest, OnTheLastLevelsBackdropTheRaceCanStartWithALockedCar) {
    PlayerInfo::ACTIVE_LEVEL_SCENENUMBER = 8; // Garage_5 on
    PlayerInfo::CURRENT_CAR = CarType::CarTruck;
    PlayerInfo::CAR_TRUCK_ISAVAILABLE = false;
    openGarage();
    frames(1);
    EXPECT_TRUE(garage->LockedPanel->activeSelf());
    EXPECT_TRUE(garage->BtnRaceStart->interactable);
    EXPECT_FALSE(garage->BtnUpgradeMotor->interactable);
}

// ---- buying --------------------------------------------------------------------------------

TEST_F(GarageTest, APurchaseChargesTheWholePriceRaisesTheLevelAndGivesFeedback) {
    // Money is whole while prices are floats. A price of 99.9 charges 99, so 150 leaves 51 and the
    // spent total rises by 99.
    struct Case {
        float price;
        std::int32_t money, moneyLeft, spentAdded;
    };
    const Case cases[] = {{100, 100, 0, 100},  // exactly enough leaves nothing
                          {99.9f, 150, 51, 99}}; // the fraction is never charged
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        PlayerInfo::MONEY = c.money;
        // Starts above zero so that adding to the total can be told from overwriting it: 7 becomes
        // 107 in the first case and 106 in the second.
        PlayerInfo::MONEY_SPENT = 7;
        PlayerInfo::CAR_ACLASS_MOTORLEVEL = 0;
        buildGarage();
        // Set on the template before the first frame, because the car on show is made from it at
        // the start. Entry i is the price of reaching level i, so a car at level 0 pays entry 1.
        templates[0]->get<CarUpgradeControl>()->PricesMotor = {0, c.price, 200, 300, 400, 500};
        frames(1);
        // The label shows the price with its fraction, although the fraction is not charged.
        EXPECT_EQ(garage->UpgradePriceMotor->text, floatText(c.price));
        garage->UpgradeMotor();
        EXPECT_EQ(PlayerInfo::MONEY, c.moneyLeft);
        EXPECT_EQ(PlayerInfo::MONEY_SPENT, 7 + c.spentAdded);
        EXPECT_EQ(shown().LevelMotor, 1);
        EXPECT_EQ(PlayerInfo::CAR_ACLASS_MOTORLEVEL, 1);
        EXPECT_EQ(garage->message(), "Motor fitted");
        EXPECT_TRUE(playing(garage->UpgradeSound_Motor));
        // A second sound is checked as well, so a purchase that set off more than its own kind's
        // sound would fail.
        EXPECT_FALSE(playing(garage->UpgradeSound_Transmission));
        // Walks a copy of the root list, since destroying roots can change the list being walked.
        for (zw::SceneObject* root : std::vector<zw::SceneObject*>(world.roots())) world.destroy(*root);
        frames(1);
    }
}

TEST_F(GarageTest, EveryButtonRaisesItsOwnKind) {
    PlayerInfo::MONEY = 10000;
    openGarage();
    using Buy = void (GarageControl::*)();
    // Ties a button's method to the level on the car and to the saved level in PlayerInfo, so that
    // crossed wiring between kinds shows up.
    struct Case {
        Buy buy;
        std::int32_t CarUpgradeControl::*level;
        std::int32_t* saved;
    };
    const Case cases[] = {
        {&GarageControl::UpgradeMotor, &CarUpgradeControl::LevelMotor, &PlayerInfo::CAR_ACLASS_MOTORLEVEL},
        {&GarageControl::UpgradeTransmission, &CarUpgradeControl::LevelTransmission, &PlayerInfo::CAR_ACLASS_TRANSMISSIONLEVEL},
        {&GarageControl::UpgradeCooling, &CarUpgradeControl::levelCooling, &PlayerInfo::CAR_ACLASS_COOLINGLEVEL},
        {&GarageControl::UpgradeUndercarriage, &CarUpgradeControl::levelUndercarriage, &PlayerInfo::CAR_ACLASS_UNDERCARRIAGELEVEL},
        {&GarageControl::UpgradeArmor, &CarUpgradeControl::levelArmor, &PlayerInfo::CAR_ACLASS_ARMORLEVEL},
        {&GarageControl::UpgradeWeapon, &CarUpgradeControl::levelWeapons, &PlayerInfo::CAR_ACLASS_WEAPONLEVEL},
        {&GarageControl::UpgradeNO2, &CarUpgradeControl::levelNO2, &PlayerInfo::CAR_ACLASS_NO2LEVEL},
        {&GarageControl::UpgradeAerodynamics, &CarUpgradeControl::levelAerodynamics, &PlayerInfo::CAR_ACLASS_AERODYNAMICSLEVEL}};
    // The first level of each kind costs 100 here, so the eight purchases take the money from
    // 10000 down to 9200.
    std::int32_t money = PlayerInfo::MONEY;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        (garage->*cases[i].buy)();
        money -= 100;
        EXPECT_EQ(PlayerInfo::MONEY, money) << i;
        // Looks at all eight kinds after each purchase: those bought so far stand at 1 and the
        // later ones still at 0. A button that raised a neighbour's level would fail at once.
        for (std::size_t j = 0; j < std::size(cases); ++j) {
            EXPECT_EQ(shown().*cases[j].level, j <= i ? 1 : 0) << i << " " << j;
            EXPECT_EQ(*cases[j].saved, j <= i ? 1 : 0) << i << " " << j;
        }
        frames(1);
    }
}

TEST_F(GarageTest, TooLittleMoneyRefusesWithMessageAndSoundAndChangesNothing) {
    // One short of the 100 that the first armor level costs, which tests the edge of the
    // comparison.
    PlayerInfo::MONEY = 99;
    PlayerInfo::MONEY_SPENT = 5;
    openGarage();
    // Opening the garage has already written the file, so it must be forgotten before the check at
    // the end can mean anything.
    forgetSave();
    garage->UpgradeArmor();
    EXPECT_EQ(PlayerInfo::MONEY, 99);
    EXPECT_EQ(PlayerInfo::MONEY_SPENT, 5);
    EXPECT_EQ(shown().levelArmor, 0);
    EXPECT_EQ(PlayerInfo::CAR_ACLASS_ARMORLEVEL, 0);
    EXPECT_EQ(garage->message(), "Not enough money");
    EXPECT_EQ(garage->messageLimit(), garage->PlayerMessageDuration);
    EXPECT_TRUE(playing(garage->NotEnoughMoneySound));
    EXPECT_FALSE(playing(garage->UpgradeSound_Armor));
    // A refused purchase must not send the camera toward the part either.
    EXPECT_FALSE(camera->showStartRadiusPosition);
    EXPECT_FALSE(progressSaved());
}

TEST_F(GarageTest, TheLastLevelReadsMaxAndIsNotSoldAgain) {
    PlayerInfo::MONEY = 1000;
    // Valid levels run from 0 to the number of prices minus one, so six prices allow five
    // purchases.
    PlayerInfo::CAR_ACLASS_COOLINGLEVEL = 5; // six prices: 5 is the last level
    PlayerInfo::CAR_ACLASS_MOTORLEVEL = 2;
    openGarage();
    frames(1);
    EXPECT_EQ(garage->UpgradePriceColing->text, "MAX");
    // Tick i lights when the level is above i. Cooling at 5 lights all five, while motor at 2
    // lights ticks 0 and 1.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(sameColor(garage->TickCoolingUpgrades[i]->color, tickOn)) << i;
        EXPECT_TRUE(sameColor(garage->TicksMotorUpgrades[i]->color, i < 2 ? tickOn : tickOff)) << i;
    }
    forgetSave();
    garage->UpgradeCooling();
    EXPECT_EQ(garage->message(), "Maximum level is already achieved!");
    // There is money enough for another purchase, so the refusal can come from the level alone.
    EXPECT_EQ(PlayerInfo::MONEY, 1000);
    EXPECT_EQ(shown().levelCooling, 5);
    EXPECT_FALSE(progressSaved());
    EXPECT_FALSE(playing(garage->UpgradeSound_Cooling));
}

TEST_F(GarageTest, TheLabelShowsThePricePaidUntilTheNextFrame) {
    PlayerInfo::MONEY = 1000;
    // One below the top, so the next purchase costs the last price, 500, and reaches level 5.
    PlayerInfo::CAR_ACLASS_WEAPONLEVEL = 4;
    openGarage();
    EXPECT_EQ(garage->UpgradePriceWeapon->text, "500");
    garage->UpgradeWeapon();
    EXPECT_EQ(PlayerInfo::MONEY, 500);
    EXPECT_EQ(shown().levelWeapons, 5);
    // Still the old text although money and level have already changed: the label and ticks wait
    // for the next frame, which turns them to MAX and lights the fifth tick.
    EXPECT_EQ(garage->UpgradePriceWeapon->text, "500");
    EXPECT_TRUE(sameColor(garage->TickWeaponUpgrades[4]->color, tickOff));
    frames(1);
    EXPECT_EQ(garage->UpgradePriceWeapon->text, "MAX");
    EXPECT_TRUE(sameColor(garage->TickWeaponUpgrades[4]->color, tickOn));
}

TEST_F(GarageTest, DeveloperModeBuysFreeWhenShortAndRoundAgainAtTheTop) {
    struct Case {
        bool wrap;
        std::int32_t levelAfter;
    };
    // Covers the top level with and without wrapping: level 5 goes to 0 when the car repeats its
    // levels and stays at 5 when it does not.
    for (const Case c : {Case{true, 0}, Case{false, 5}}) {
        SCOPED_TRACE(c.wrap);
        PlayerInfo::MONEY = 0;
        PlayerInfo::CAR_ACLASS_MOTORLEVEL = 0;
        PlayerInfo::CAR_ACLASS_NO2LEVEL = 5;
        buildGarage();
        garage->DeveloperMode = true;
        // Goes on the template before the first frame, so the car made from it carries the flag.
        templates[0]->get<CarUpgradeControl>()->repeatLevelsAfterMaximal = c.wrap;
        frames(1);
        forgetSave();
        garage->UpgradeMotor(); // short of money: free
        EXPECT_EQ(PlayerInfo::MONEY, 0);
        EXPECT_EQ(shown().LevelMotor, 1);
        // A free raise is written to the file like a paid one.
        EXPECT_TRUE(progressSaved());

        // Enough money now, so this purchase is charged and does not take the free path used for
        // the motor.
        PlayerInfo::MONEY = 1000;
        ASSERT_EQ(garage->UpgradePriceNO2->text, "MAX");
        garage->UpgradeNO2(); // at the top: charged the first price, passed to the car
        // The first price, 100, is taken from 1000 in both cases, including the one in which the
        // level stays at 5.
        EXPECT_EQ(PlayerInfo::MONEY, 900);
        EXPECT_EQ(shown().levelNO2, c.levelAfter);
        // Read before another frame has run. The call itself has set the label to the first price
        // and turned all ticks off, whichever level the car ended on.
        EXPECT_EQ(garage->UpgradePriceNO2->text, "100");
        for (const auto& tick : garage->TickNO2Upgrades) EXPECT_TRUE(sameColor(tick->color, tickOff));
        for (zw::SceneObject* root : std::vector<zw::SceneObject*>(world.roots())) world.destroy(*root);
        frames(1);
    }
}

// ---- the player message --------------------------------------------------------------------

TEST_F(GarageTest, TheWelcomeStaysTenSecondsAndAPurchaseMessageReplacesIt) {
    PlayerInfo::MONEY = 1000;
    openGarage(); // one frame of 1/60 s
    EXPECT_TRUE(garage->PlayerMessagePanel->activeSelf());
    EXPECT_EQ(garage->PlayerMessageText->text, "Buy upgrades for your car and press <RACING>");
    // With the opening frame this makes 599 frames, just under the 600 that last ten seconds.
    frames(9 * 60 + 58); // 9.98 s
    EXPECT_TRUE(garage->PlayerMessagePanel->activeSelf());
    frames(5); // past 10 s: hidden, and the panel goes the frame after
    EXPECT_FALSE(garage->PlayerMessagePanel->activeSelf());
    EXPECT_EQ(garage->PlayerMessageText->text, "");

    // A purchase message replaces a message on show and runs PlayerMessageDuration from then.
    garage->PlayerMessageDuration = 2;
    garage->UpgradeTransmission();
    // Leaves the first message halfway through its two seconds. If the cooling message did not
    // start its own count, the panel would close about a second too early and fail the check at
    // 1.97 s.
    frames(60);
    garage->UpgradeCooling();
    frames(1);
    EXPECT_EQ(garage->PlayerMessageText->text, "Cooling fitted");
    frames(2 * 60 - 3); // 1.97 s
    EXPECT_TRUE(garage->PlayerMessagePanel->activeSelf());
    frames(5);
    EXPECT_FALSE(garage->PlayerMessagePanel->activeSelf());
}

// ---- scrolling -----------------------------------------------------------------------------

TEST_F(GarageTest, ScrollingGoesRoundTheRingAndTheCurrentCarFollows) {
    // Both rings start from the A class and end on it, so the second pass begins where the first
    // one did. The left ring visits the same cars in reverse.
    const CarType right[] = {CarType::CarMuscle, CarType::Car4X4, CarType::CarMinivan, CarType::CarTruck, CarType::CarAclass};
    const CarType left[] = {CarType::CarTruck, CarType::CarMinivan, CarType::Car4X4, CarType::CarMuscle, CarType::CarAclass};
    openGarage();
    forgetSave();
    for (const CarType* ring : {right, left}) {
        for (int i = 0; i < 5; ++i) {
            // Taken before the scroll and holding the old car; the reference reads empty once that
            // car is destroyed, which happens by the end of the next frame.
            zw::Ref<zw::SceneObject> before = garage->currentCar;
            if (ring == right) garage->ScrollCarRight();
            else garage->ScrollCarLeft();
            EXPECT_EQ(shown().carType, ring[i]);
            EXPECT_EQ(PlayerInfo::CURRENT_CAR, ring[i]);
            frames(1);
            EXPECT_FALSE(before) << "the car scrolled away is gone";
            // Exactly one car may remain, so ten scrolls in a row must not leave old cars behind.
            EXPECT_EQ(world.findAll<CarUpgradeControl>().size(), 1u);
        }
    }
    EXPECT_FALSE(progressSaved()) << "scrolling saves nothing";
}

TEST_F(GarageTest, AMissingTemplateFallsBackToTheAClass) {
    openGarage();
    // Removes the template that the next step to the right would use.
    garage->CarMuscle = nullptr;
    garage->ScrollCarRight();
    EXPECT_EQ(shown().carType, CarType::CarAclass);
    // The saved choice follows the car actually shown, not the one asked for.
    EXPECT_EQ(PlayerInfo::CURRENT_CAR, CarType::CarAclass);
}

TEST_F(GarageTest, TheScrolledAwayCarIsOutOfSightAtOnceAndTheCameraReadsTheNewOne) {
    PlayerInfo::MONEY = 1000;
    openGarage();
    // Starts a flight whose target belongs to the car about to go away, so the scroll must end it.
    garage->UpgradeMotor(); // a fly-to toward the old car's motor
    ASSERT_TRUE(camera->showStartRadiusPosition);
    zw::Ref<zw::SceneObject> old = garage->currentCar;
    garage->ScrollCarRight();
    // Still in memory until the end of the frame, but switched off: nothing finds it.
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->activeInHierarchy());
    EXPECT_EQ(world.findAll<CarUpgradeControl>().size(), 1u);
    // The camera is back in the main view as soon as the scroll returns, with none of the three
    // flight stages left running toward a part of the old car.
    EXPECT_TRUE(camera->showMainView);
    EXPECT_FALSE(camera->showStartRadiusPosition || camera->showFinishRadiusPosition || camera->showFinishPosition);
    frames(1);
    ASSERT_TRUE(camera->carCameraControl);
    // After one frame the camera's anchors come from the new car. Comparing addresses rules out a
    // reference that still points at the old one.
    EXPECT_EQ(&camera->carCameraControl->object(), garage->currentCar.get());
    EXPECT_FALSE(old);
}

// ---- NO2 -----------------------------------------------------------------------------------

TEST_F(GarageTest, ANO2PurchaseLightsTheJetsInInstalledModeAndFliesTheCamera) {
    PlayerInfo::MONEY = 1000;
    openGarage();
    CarPhysicsControl& sim = *garage->currentCar->get<CarPhysicsControl>();
    ASSERT_EQ(sim.NO2Particles.size(), 1u);
    zw::SceneObject& nozzle = *sim.NO2Particles[0];
    // The nozzle must be dark beforehand, or the check after the purchase would prove nothing.
    ASSERT_FALSE(nozzle.activeSelf());
    garage->UpgradeNO2();
    EXPECT_TRUE(nozzle.activeSelf());
    EXPECT_TRUE(nozzle.get<JetEngineScript>()->installedMode());
    EXPECT_TRUE(camera->showStartRadiusPosition);
    auto* anchors = garage->currentCar->get<CarCameraControl>();
    // The target is compared with the anchor of the car on show, so flying to another part's view
    // would fail.
    EXPECT_EQ(camera->FinishPosition.get(), anchors->NO2CamPosition.get());
}

// ---- the progress file ---------------------------------------------------------------------

TEST_F(GarageTest, TheProgressFileIsWrittenAtStartAndAfterEachRaiseOnly) {
    // Pays for the first motor level, 100, and leaves 50, too little for the second at 200. One
    // sum thus covers both a raise and a refusal.
    PlayerInfo::MONEY = 150;
    openGarage();
    EXPECT_TRUE(progressSaved()) << "at start";
    forgetSave();
    frames(5);
    // One step right and one back returns to the A class, whose motor level is checked in the file
    // below.
    garage->ScrollCarRight();
    garage->ScrollCarLeft();
    frames(1);
    EXPECT_FALSE(progressSaved()) << "frames and scrolls";
    garage->UpgradeMotor(); // 100 of 150
    EXPECT_TRUE(progressSaved()) << "after a raise";
    std::string bytes;
    ASSERT_TRUE(zw::readFile(progressFile(), bytes, nullptr, 1 << 20));
    auto saved = SaveControl::snapshotFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(saved);
    // The file holds the money after the charge together with the raised level, so saving must
    // come after both changes.
    EXPECT_EQ(saved->MONEY, 50);
    EXPECT_EQ(saved->MONEY_SPENT, PlayerInfo::MONEY_SPENT);
    EXPECT_EQ(saved->CAR_ACLASS_MOTORLEVEL, 1);
    forgetSave();
    // Lets a frame pass after the raise, so the refusal below is tested on an up-to-date garage.
    frames(1);
    garage->UpgradeMotor(); // 200 wanted, 50 left
    EXPECT_FALSE(progressSaved()) << "a refused purchase";
}

TEST_F(GarageTest, AFailedSaveKeepsThePurchaseAndTellsThePlayerOnce) {
    PlayerInfo::MONEY = 1000;
    openGarage();
    // The file written at the start has to be gone before a directory can be created under the
    // same path.
    forgetSave();
    // Something in the way of the file: the write cannot land.
    std::filesystem::create_directory(progressFile());
    // The notice serial counts up, so a rise of exactly one proves that the player was told once
    // and not repeatedly.
    const std::uint64_t before = zw::App::lastNotice().serial;
    garage->UpgradeArmor();
    EXPECT_EQ(zw::App::lastNotice().serial, before + 1);
    EXPECT_NE(zw::App::lastNotice().text.find("Progress could not be saved"), std::string::npos);
    // The purchase is not rolled back when saving fails: 100 is gone, the level is raised and the
    // usual message shows.
    EXPECT_EQ(PlayerInfo::MONEY, 900);
    EXPECT_EQ(PlayerInfo::CAR_ACLASS_ARMORLEVEL, 1);
    EXPECT_EQ(garage->message(), "Armor fitted");
    // Once the way is clear, the next purchase saves both.
    std::filesystem::remove(progressFile());
    frames(1);
    // The second level costs 200, so 900 becomes 700. Money and level in the file then include the
    // purchase whose save failed, because a save writes the current state and not just the latest
    // change.
    garage->UpgradeArmor();
    std::string bytes;
    ASSERT_TRUE(zw::readFile(progressFile(), bytes, nullptr, 1 << 20));
    auto saved = SaveControl::snapshotFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->MONEY, 700);
    EXPECT_EQ(saved->CAR_ACLASS_ARMORLEVEL, 2);
}

TEST_F(GarageTest, TheDonatePanelSwitchesAndAMissingOneIsIgnored) {
    openGarage();
    zw::SceneObject& panel = world.create("Donate");
    // Starts switched off, so that the show call has a visible effect.
    panel.setActive(false);
    garage->ShowDonatePanel(); // unassigned: nothing
    garage->DonatePanel = &panel;
    garage->ShowDonatePanel();
    EXPECT_TRUE(panel.activeSelf());
    garage->HideDonatePanel();
    EXPECT_FALSE(panel.activeSelf());
}
