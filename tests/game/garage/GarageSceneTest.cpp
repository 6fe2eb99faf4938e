// The garage scene as shipped (assets/scenes/Garage.json), headless: its wiring, its layout at
// the screen sizes the game is played at, a purchase by mouse, the race button's background
// load of the first level, and the support page link.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/io/App.h"
#include "engine/io/Files.h"
#include "engine/io/RecordBridge.h"
#include "engine/io/RecordFile.h"
#include "game/profile/SaveControl.h"
#include "engine/sound/SoundSource.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/profile/GameSettings.h"
#include "game/garage/GarageCameraControl.h"
#include "game/garage/GarageControl.h"
#include "game/garage/GarageExtras.h"
#include "tests/game/scenes/EveryScreen.h"
#include "tests/game/garage/UpgradeCarFixture.h"

using namespace garage_test;

namespace {

// Each test calls open() to load the scene file into the fixture's world and then finds objects by
// the names they carry in the scene, so renaming one there breaks the tests here. Input goes
// through the scripted mouse: click() takes the centre of a control's laid-out rectangle and
// presses there, so a purchase or a scene change passes through the real UI path. PlayerInfo is
// shared static state, and tests that depend on a balance set it before opening.
class GarageSceneTest : public UpgradeTest {
protected:
    GarageControl* garage = nullptr;

    // ASSERT macros need a void function, so the control found is handed over through the garage
    // member. It is looked up after two frames have run on the loaded scene.
    void open() {
        std::string err;
        ASSERT_TRUE(scenes.loadBuildList(&err)) << err;
        ASSERT_TRUE(scenes.loadNow(world, "Garage", &err)) << err;
        frames(2);
        garage = world.findFirst<GarageControl>();
        ASSERT_NE(garage, nullptr);
    }
    zw::ScriptedInputBackend& script() { return static_cast<zw::ScriptedInputBackend&>(input.backend()); }
    // A missing object or one without a UiRect is reported by name and yields a default rectangle,
    // so a layout test can go on and report the other controls too.
    zw::Rect2D rectOf(const std::string& name) {
        zw::SceneObject* o = world.find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        auto* r = o->get<zw::UiRect>();
        EXPECT_NE(r, nullptr) << name;
        return r ? r->screenRect() : zw::Rect2D{};
    }
    // Press and release fall in separate frames, so the UI sees the button go down and then up.
    // The centre is taken once, before the press, and both events use it even if the layout
    // changes in between. The release has been processed when this returns.
    void click(const std::string& name) {
        const zw::Vec2 c = rectOf(name).center();
        script().mouseDown(c);
        frames(1);
        script().mouseUp(c);
        frames(1);
    }
};

} // namespace

TEST_F(GarageSceneTest, EveryRowHasOneTickPerLevelOfEveryCar) {
    open();
    GarageControl& g = *garage;
    EXPECT_EQ(scenes.buildIndexOf("Garage"), 3);
    ASSERT_TRUE(g.currentCar);
    // Pairs each tick list with a pointer to the matching price member, so the same eight rows can
    // be checked against every car.
    const std::vector<std::pair<const GarageControl::Ticks*, std::vector<float> CarUpgradeControl::*>> rows = {
        {&g.TicksMotorUpgrades, &CarUpgradeControl::PricesMotor},
        {&g.TickTransmissionUpgrades, &CarUpgradeControl::PricesTransmission},
        {&g.TickCoolingUpgrades, &CarUpgradeControl::PricesCooling},
        {&g.TickUndercarriageUpgrades, &CarUpgradeControl::PricesUndercariage},
        {&g.TickArmorUpgrades, &CarUpgradeControl::PricesArmor},
        {&g.TickWeaponUpgrades, &CarUpgradeControl::PricesWeapon},
        {&g.TickNO2Upgrades, &CarUpgradeControl::PricesNO2},
        {&g.TickAerodynamicsUpgrades, &CarUpgradeControl::PricesAerodynamics}};
    for (const zw::Ref<zw::SceneObject>* t : {&g.CarAclass, &g.CarMuscle, &g.Car4x4, &g.CarMinivan, &g.CarTruck}) {
        ASSERT_TRUE(*t);
        const CarUpgradeControl* up = (*t)->get<CarUpgradeControl>();
        ASSERT_NE(up, nullptr);
        for (const auto& [ticks, prices] : rows) {
            // The price list includes level 0, which has no tick, so six prices call for five
            // ticks. A longer list on any one car would leave a level the row cannot show.
            EXPECT_EQ(ticks->size() + 1, (up->*prices).size()) << (*t)->name();
            for (const auto& tick : *ticks) EXPECT_TRUE(tick);
        }
    }
    for (const std::string* text : {&g.UpgradeText_Motor, &g.UpgradeText_Transmission, &g.UpgradeText_Cooling,
                                    &g.UpgradeText_Wheels, &g.UpgradeText_Armor, &g.UpgradeText_Weapon,
                                    &g.UpgradeText_Aerodynamics, &g.UpgradeText_NO2, &g.UpgradeText_NoMoney})
        EXPECT_FALSE(text->empty());
    // The fields refer to scene objects, so each is checked in three steps: the object is set, it
    // has a sound source, and the source has a clip.
    for (const zw::Ref<zw::SceneObject>* s : {&g.UpgradeSound_Motor, &g.UpgradeSound_Transmission, &g.UpgradeSound_Cooling,
                                              &g.UpgradeSound_Wheels, &g.UpgradeSound_Armor, &g.UpgradeSound_Weapon,
                                              &g.UpgradeSound_Aerodynamics, &g.UpgradeSound_NO2, &g.NotEnoughMoneySound}) {
        ASSERT_TRUE(*s);
        const auto* source = (*s)->get<zw::SoundSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->clip) << (*s)->name();
    }
    // The first level's backdrop stands; the other four are off.
    EXPECT_TRUE(g.Garage_1->activeSelf());
    for (const auto* b : {&g.Garage_2, &g.Garage_3, &g.Garage_4, &g.Garage_5}) EXPECT_FALSE((*b)->activeSelf());
}

TEST_F(GarageSceneTest, TheControlsFitOnEveryScreenWithoutCoveringEachOther) {
    const std::vector<std::string> controls = {"MoneyPanel", "CarName", "BackToMap", "MainView", "SupportButton", "ScrollCarLeft",
                                               "ScrollCarRight", "UpgradesPanel", "BtnRaceStart", "CamLeft", "CamRight",
                                               "CamUp", "CamDown", "ZoomIn", "ZoomOut", "PlayerMessagePanel"};
    const std::vector<std::string> buys = {"BtnUpgradeMotor", "BtnUpgradeTransmission", "BtnUpgradeCooling",
                                           "BtnUpgradeUndercarriage", "BtnUpgradeArmor", "BtnUpgradeWeapon",
                                           "BtnUpgradeNO2", "BtnUpgradeAerodynamics"};
    open();
    zwtest::atEveryScreenAndUiScale([&](int w, int h, std::int32_t /*uiScale*/) {
        game.resize(w, h);
        game.ui().layout(world);
        const zw::Rect2D screen{{0, 0}, {static_cast<float>(w), static_cast<float>(h)}};
        // Laid out for this screen: the race button keeps to the right edge, the rows to the bottom.
        EXPECT_NEAR(rectOf("BtnRaceStart").max.x, static_cast<float>(w), 0.05f * static_cast<float>(w));
        EXPECT_LT(rectOf("UpgradesPanel").min.y, 0.05f * static_cast<float>(h));
        std::vector<std::string> all = controls;
        all.insert(all.end(), buys.begin(), buys.end());
        for (const std::string& name : all) {
            const zw::Rect2D r = rectOf(name);
            EXPECT_GE(r.min.x, screen.min.x) << name;
            EXPECT_GE(r.min.y, screen.min.y) << name;
            EXPECT_LE(r.max.x, screen.max.x) << name;
            EXPECT_LE(r.max.y, screen.max.y) << name;
            EXPECT_GT(r.width(), 0) << name;
        }
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(zwtest::overlap(rectOf(controls[i]), rectOf(controls[j]))) << controls[i] << " / " << controls[j];
        for (std::size_t i = 0; i < buys.size(); ++i)
            for (std::size_t j = i + 1; j < buys.size(); ++j)
                EXPECT_FALSE(zwtest::overlap(rectOf(buys[i]), rectOf(buys[j]))) << buys[i] << " / " << buys[j];
    });
}

TEST_F(GarageSceneTest, TheMotorButtonBuysUnderTheMouse) {
    PlayerInfo::MONEY = 10000;
    PlayerInfo::MONEY_SPENT = 0;
    open();
    // Read after opening, because a scene opened cold can replace the balance with the one from
    // the progress file.
    const std::int32_t before = PlayerInfo::MONEY;
    // Index 1 is the price of going from level 0 to level 1, the single step this test buys.
    const float price = garage->currentCar->get<CarUpgradeControl>()->PricesMotor[1];
    click("BtnUpgradeMotor");
    EXPECT_EQ(PlayerInfo::CAR_ACLASS_MOTORLEVEL, 1);
    EXPECT_EQ(PlayerInfo::MONEY, before - static_cast<std::int32_t>(price));
    EXPECT_EQ(world.find("PlayerMessageText")->get<zw::TextLabel>()->text, garage->UpgradeText_Motor);
}

TEST_F(GarageSceneTest, TheRaceButtonLoadsTheFirstLevelInTheBackground) {
    open();
    // With the clock almost stopped, a load that waited for scaled time would not finish within
    // the frames allowed below. The last check expects the scale to be back at 1 in the new level.
    world.time().scale = 0.0001f;
    click("BtnRaceStart");
    // The load runs in the background and takes an unknown number of frames, so this stops as soon
    // as the level is active and gives up after 30. The check that follows reports a load that did
    // not arrive.
    for (int i = 0; i < 30 && scenes.activeName() != "Level_1"; ++i) frames(1);
    EXPECT_EQ(scenes.activeName(), "Level_1");
    EXPECT_EQ(world.time().scale, 1.0f);
}

TEST_F(GarageSceneTest, TheSupportPanelOpensTheGamesOwnPage) {
    std::vector<std::string> opened;
    // Records the address in place of opening it, and returns true to report success. It is
    // installed before the scene opens, so it is in place for every click.
    zw::App::setLinkOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    open();
    ASSERT_FALSE(garage->DonatePanel->activeSelf());
    click("SupportButton");
    ASSERT_TRUE(garage->DonatePanel->activeSelf());
    click("OpenSupportPage");
    click("CloseSupport");
    EXPECT_FALSE(garage->DonatePanel->activeSelf());
    // The recorder refers to a local vector, so it is replaced before the test returns. The checks
    // on the vector come afterwards.
    zw::App::setLinkOpener({});
    ASSERT_EQ(opened.size(), 1u);
    // Searching backward from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
}

// Opened as the run's first scene the garage loads the progress file before saving; arriving
// later (from a race) it keeps what is in memory and saves that.
TEST_F(GarageSceneTest, OnlyAColdStartLoadsTheProgressFile) {
    // The cold pass has to come first: once it has opened the garage, frames have run and nothing
    // after it is the run's first scene.
    for (bool cold : {true, false}) {
        SCOPED_TRACE(cold);
        Player onDisk(PlayerType::Default);
        onDisk.MONEY = 4242;
        std::string err;
        // Written anew in each pass, because opening the garage saves over the file. Disk and
        // memory must start out different, 4242 against 777, for the result to show which one was
        // used.
        ASSERT_TRUE(zw::RecordFile::write(file("progress.dat"), zw::toRecord("Player", onDisk), &err)) << err;
        PlayerInfo::MONEY = 777; // a race's gains, not saved yet
        if (!cold) frames(3);   // an earlier scene ran
        open();
        EXPECT_EQ(PlayerInfo::MONEY, cold ? 4242 : 777);
        std::string bytes;
        ASSERT_TRUE(zw::readFile(file("progress.dat"), bytes, nullptr, 1 << 20));
        auto saved = SaveControl::snapshotFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ASSERT_TRUE(saved);
        // In the cold pass both places end at 4242. In the other the file changes from 4242 to
        // 777, which shows that the garage saved without loading first.
        EXPECT_EQ(saved->MONEY, cold ? 4242 : 777);
    }
}

// The garage saves into the file the map and the menu load: one progress file for the game.
TEST_F(GarageSceneTest, TheGarageSavesIntoTheMapsProgressFile) {
    open();
    // Copied as a string, so the name can still be compared once the map has been loaded and its
    // own save component is looked up.
    const std::string garageFile = world.findFirst<SaveControl>()->FileName;
    std::string err;
    ASSERT_TRUE(scenes.loadNow(world, "Map", &err)) << err;
    const SaveControl* map = world.findFirst<SaveControl>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(garageFile, map->FileName);
}

// Holding the left orbit button turns the camera one degree a frame for as long as it is held,
// the main view does not pull it back meanwhile, and it stays where it was left.
TEST_F(GarageSceneTest, TheOrbitButtonsTurnTheCameraAndItStaysWhereItWasLeft) {
    open();
    frames(240); // the camera settles on the main view
    zw::Camera* cam = world.findFirst<GarageCameraControl>()->ActiveCamera.get();
    ASSERT_NE(cam, nullptr);
    const auto yaw = [&] { return cam->transform().eulerAngles().y; };
    const float before = yaw();
    const zw::Vec2 at = rectOf("CamLeft").center();
    script().mouseDown(at);
    frames(90);
    script().mouseUp(at);
    frames(1);
    const float turned = std::fabs(zw::deltaAngle(before, yaw()));
    EXPECT_NEAR(turned, 90.0f, 3.0f);
    const float left = yaw();
    frames(120);
    EXPECT_NEAR(zw::deltaAngle(left, yaw()), 0.0f, 0.01f) << "the view sprang back";
}

// The way out: the Map button and Escape both lead to the level map.
TEST_F(GarageSceneTest, TheMapButtonAndEscapeLeadToTheMap) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "the Map button");
        open();
        if (byKey) {
            script().hold(zw::Key::Escape);
            frames(1);
            script().release(zw::Key::Escape);
        } else {
            click("BackToMap");
        }
        for (int i = 0; i < 300 && scenes.activeName() != "Map"; ++i) frames(1);
        EXPECT_EQ(scenes.activeName(), "Map");
    }
}

// A row the player cannot afford is dimmed and says how much is missing; one that is affordable
// or bought out says nothing. The price label keeps the price.
TEST_F(GarageSceneTest, RowsThePlayerCannotAffordSayHowMuchIsMissing) {
    open();
    PlayerInfo::MONEY = 300; // after the garage's cold start has read the progress file
    const CarUpgradeControl* car = garage->currentCar->get<CarUpgradeControl>();
    const int motorPrice = static_cast<int>(car->PricesMotor[1]);
    const int no2Price = static_cast<int>(car->PricesNO2[1]);
    ASSERT_LE(motorPrice, 300);
    ASSERT_GT(no2Price, 300);
    frames(1);
    EXPECT_FALSE(world.findFirst<GarageAfford>()->shades[0]->activeSelf()) << "the motor is affordable";
    EXPECT_TRUE(world.findFirst<GarageAfford>()->shades[7]->activeSelf());
    EXPECT_EQ(world.findFirst<GarageAfford>()->missingTexts[7]->text, "Need " + std::to_string(no2Price - 300) + " more");
    EXPECT_EQ(world.find("UpgradePriceNO2")->get<zw::TextLabel>()->text, std::to_string(no2Price));
    PlayerInfo::MONEY = 100000;
    frames(1);
    for (const auto& shade : world.findFirst<GarageAfford>()->shades) EXPECT_FALSE(shade->activeSelf());
    EXPECT_EQ(GarageAfford::missingText(525, 500), "Need 25 more");
    EXPECT_EQ(GarageAfford::missingText(500, 500), "");
}

