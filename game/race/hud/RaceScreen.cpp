/*
 * Joins the race screen's parts to the race controller at start, then handles pausing, leaving the
 * level and the layout that depends on touch. wire() fills the controller's empty references from
 * path tables and hands the controller to the instruments below this object, several of which read
 * it once in their own onStart. After that onUpdate polls the pause controls and the window focus,
 * and applies the settings for touch buttons, dashboard and frame rate. Whether the race is paused
 * is not stored here: it is read from the menu panel's active state.
 */
#include "game/race/hud/RaceScreen.h"

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/common/ControlBindings.h"
#include "game/common/Switch.h"
#include "game/profile/GameSettings.h"
#include "game/race/CarControlButton.h"
#include "game/race/RaceProgressControl.h"
#include "game/race/hud/CheckEngineLampScript.h"
#include "game/race/hud/HPBarScript.h"
#include "game/race/hud/NO2ArrowScript.h"
#include "game/race/hud/OverheatedLampScript.h"
#include "game/race/GhostCar.h"
#include "game/race/hud/RaceRecords.h"
#include "game/race/hud/RaceWarnings.h"
#include "game/race/hud/SpeedArrowScript.h"
#include "game/race/hud/SpeedmeterScript.h"
#include "game/race/hud/TArrowScript.h"

namespace {

// Where the race controller's parts sit in the screen, by path below the screen's root.
struct LabelPart {
    // A pointer to member names the RaceControl reference to fill, so one loop in wire() can serve
    // the whole table.
    zw::Ref<zw::TextLabel> RaceControl::*field;
    const char* path;
};
struct ObjectPart {
    zw::Ref<zw::SceneObject> RaceControl::*field;
    const char* path;
};
struct ButtonPart {
    zw::Ref<zw::Button> RaceControl::*field;
    const char* path;
};

// These paths must match the object names in the screen scene. A renamed object leaves its
// reference empty and is logged by wire(). The object found must also carry a TextLabel, or it
// counts as missing.
const LabelPart kLabels[] = {
    {&RaceControl::ZombieCounter, "Hud/ZombiePanel/ZombieCounter"},
    {&RaceControl::HomerText, "Hud/HomerArea/HomerText"},
    {&RaceControl::RaceResultLabel, "Hud/RaceResultLabel"},
    {&RaceControl::CarNameText, "Hud/Names/CarName"},
    {&RaceControl::LevelNameText, "Hud/Names/LevelName"},
    {&RaceControl::StatsRaceResult, "RaceResultsPanel/Panel/StatsRaceResult"},
    {&RaceControl::StatsZombies, "RaceResultsPanel/Panel/Rows/Zombies/StatsZombies"},
    {&RaceControl::StatsHomers, "RaceResultsPanel/Panel/Rows/Homers/StatsHomers"},
    {&RaceControl::StatsWoodenboxes, "RaceResultsPanel/Panel/Rows/WoodenBoxes/StatsWoodenboxes"},
    {&RaceControl::StatsArmyboxes, "RaceResultsPanel/Panel/Rows/ArmyBoxes/StatsArmyboxes"},
    {&RaceControl::StatsMetalboxes, "RaceResultsPanel/Panel/Rows/MetalBoxes/StatsMetalboxes"},
    {&RaceControl::TextZombiePrice, "RaceResultsPanel/Panel/Rows/Zombies/TextZombiePrice"},
    {&RaceControl::TextHomersPrice, "RaceResultsPanel/Panel/Rows/Homers/TextHomersPrice"},
    {&RaceControl::TextWoodenBoxesPrice, "RaceResultsPanel/Panel/Rows/WoodenBoxes/TextWoodenBoxesPrice"},
    {&RaceControl::TextArmyBoxesPrice, "RaceResultsPanel/Panel/Rows/ArmyBoxes/TextArmyBoxesPrice"},
    {&RaceControl::TextMetalBoxesPrice, "RaceResultsPanel/Panel/Rows/MetalBoxes/TextMetalBoxesPrice"},
    {&RaceControl::StatsCarLevelMultiplier, "RaceResultsPanel/Panel/Totals/CarMultiplier/StatsCarLevelMultiplier"},
    {&RaceControl::StatsLevelMultiplier, "RaceResultsPanel/Panel/Totals/LevelMultiplier/StatsLevelMultiplier"},
    {&RaceControl::StatsMoneyEarned, "RaceResultsPanel/Panel/Totals/Money/StatsMoneyEarned"},
    {&RaceControl::UnlockedText, "RaceResultsPanel/Panel/UnlockedText"},
};
// Plain objects: being found at the path is enough, no component is asked for.
const ObjectPart kObjects[] = {
    {&RaceControl::TipsPanel, "TipsPanel"},
    {&RaceControl::Fader, "Fader"},
    {&RaceControl::SaveController, "ProgressSave"},
    {&RaceControl::StartPositionLabel, "RaceResultsPanel/Panel/Progress/StartMark"},
    {&RaceControl::FinishPositionLabel, "RaceResultsPanel/Panel/Progress/FinishMark"},
    {&RaceControl::CurrentRaceProgressLabel, "RaceResultsPanel/Panel/Progress/CurrentRaceMark"},
    {&RaceControl::LastRaceProgressLabel, "RaceResultsPanel/Panel/Progress/LastRaceMark"},
    {&RaceControl::RaceResultsPanel, "RaceResultsPanel"},
    {&RaceControl::MenuPanel, "MenuPanel"},
    {&RaceControl::BestZombies, "RaceResultsPanel/Panel/Rows/Zombies/BestZombies"},
    {&RaceControl::BestHomers, "RaceResultsPanel/Panel/Rows/Homers/BestHomers"},
    {&RaceControl::BestWoodenboxes, "RaceResultsPanel/Panel/Rows/WoodenBoxes/BestWoodenboxes"},
    {&RaceControl::BestArmyboxes, "RaceResultsPanel/Panel/Rows/ArmyBoxes/BestArmyboxes"},
    {&RaceControl::BestMetalboxes, "RaceResultsPanel/Panel/Rows/MetalBoxes/BestMetalboxes"},
    {&RaceControl::BtnNO2, "TouchButtons/BtnNO2"},
};
// As with the labels, an object without a Button component at the path counts as missing.
const ButtonPart kButtons[] = {
    {&RaceControl::BtnNextLevel, "RaceResultsPanel/Panel/BtnNextLevel"},
    {&RaceControl::BtnToGarage, "RaceResultsPanel/Panel/BtnToGarage"},
};

} // namespace

// Looked up at each call, so callers must test for null: the setting may be empty or its object
// may carry no RaceControl.
RaceControl* RaceScreen::race() const { return raceController ? raceController->get<RaceControl>() : nullptr; }

// A level opened straight from the command line has not been through the menu that reads the
// player's options, so it reads them itself (once per run, as the menu does).
void RaceScreen::onStart() {
    GameSettings::ensureLoaded();
    wire();
}

// Fills only what is still empty: a reference set by hand in the scene is kept, and a second call
// changes nothing that the first one set.
void RaceScreen::wire() {
    if (!raceController) {
        zw::log("RaceScreen: no race controller set; the screen shows nothing of the race");
        return;
    }
    zw::SceneObject& root = object();
    // Logged but not fatal: the tables are skipped, while the instruments further down are still
    // given the controller object.
    if (!race()) zw::log("RaceScreen: " + raceController->name() + " carries no RaceControl");
    if (RaceControl* rc = race()) {
        auto missing = [](const char* path) { zw::log(std::string("RaceScreen: no part ") + path + " in this screen"); };
        for (const LabelPart& p : kLabels) {
            // Tested before the search, so a part wired by hand elsewhere is not reported as
            // missing here.
            if (rc->*p.field) continue;
            zw::SceneObject* o = root.findChild(p.path);
            zw::TextLabel* label = o ? o->get<zw::TextLabel>() : nullptr;
            if (label) (rc->*p.field) = label;
            else missing(p.path);
        }
        for (const ObjectPart& p : kObjects) {
            if (rc->*p.field) continue;
            if (zw::SceneObject* o = root.findChild(p.path)) (rc->*p.field) = o;
            else missing(p.path);
        }
        for (const ButtonPart& p : kButtons) {
            if (rc->*p.field) continue;
            zw::SceneObject* o = root.findChild(p.path);
            zw::Button* b = o ? o->get<zw::Button>() : nullptr;
            if (b) (rc->*p.field) = b;
            else missing(p.path);
        }
    }
    // The instruments and buttons read the race through a setting each.
    auto point = [this](zw::Ref<zw::SceneObject>& setting) {
        // The setting holds the controller's object, not its RaceControl; each reader gets the
        // component from it.
        if (!setting) setting = raceController;
    };
    // One line per type, because the types share no base that declares the setting; a new
    // instrument that reads the race needs its own line here. HPBarScript, RaceRecords and the
    // lamps and needles built on CarReading turn the setting into a RaceControl once, in onStart,
    // so a setting filled after that would go unnoticed by them. RaceProgressControl reads it at
    // every update.
    for (auto* c : root.getAllInChildren<SpeedmeterScript>(true)) point(c->raceControlObject);
    for (auto* c : root.getAllInChildren<SpeedArrowScript>(true)) point(c->raceControlObject);
    for (auto* c : root.getAllInChildren<TArrowScript>(true)) point(c->raceControlObject);
    for (auto* c : root.getAllInChildren<NO2ArrowScript>(true)) point(c->raceControlObject);
    for (auto* c : root.getAllInChildren<HPBarScript>(true)) point(c->raceControlObject);
    for (auto* c : root.getAllInChildren<CheckEngineLampScript>(true)) point(c->RaceControlObject);
    for (auto* c : root.getAllInChildren<OverheatedLampScript>(true)) point(c->raceControlObject);
    for (auto* c : root.getAllInChildren<CarControlButton>(true)) point(c->raceController);
    for (auto* c : root.getAllInChildren<RaceProgressControl>(true)) point(c->RaceController);
    for (auto* c : root.getAllInChildren<RaceWarnings>(true)) point(c->raceController);
    for (auto* c : root.getAllInChildren<RaceRecords>(true)) point(c->raceController);
    for (auto* c : root.getAllInChildren<GhostCar>(true)) point(c->raceController);
}

// A menu opened or closed by other code is therefore noticed too. With no pause menu or no panel
// set, the answer is false.
bool RaceScreen::paused() const { return pauseMenu && pauseMenu->MenuPanel && pauseMenu->MenuPanel->activeSelf(); }

void RaceScreen::Pause() {
    RaceControl* rc = race();
    // Behind the result screen time is already frozen, and resuming would thaw it.
    if (paused() || (rc && rc->getResutlIsShown())) return;
    // This comes after the check above because paused() looks at the menu itself: a repeated call,
    // such as focus lost while the menu is open, ends before either ShowMenu.
    if (pauseMenu) pauseMenu->ShowMenu();
    if (rc) rc->ShowMenu();
}

void RaceScreen::Resume() {
    // Lets Restart and others call this without asking first; when no pause is on, neither
    // HideMenu runs.
    if (!paused()) return;
    if (pauseMenu) pauseMenu->HideMenu();
    if (RaceControl* rc = race()) rc->HideMenu();
}

void RaceScreen::Restart() {
    // restartLevel leaves the time scale as it is, so the pause has to be lifted before the
    // reload.
    Resume();
    if (restart) restart->restartLevel();
}

void RaceScreen::ToMap() { leaveFor(mapScene); }
void RaceScreen::ToGarage() { leaveFor(garageScene); }

// Checks that the target exists before changing anything, so a bad build number leaves the player
// in the level with the pause state untouched.
void RaceScreen::leaveFor(std::int32_t buildNumber) {
    auto* scenes = world().system<zw::SceneManager>();
    // Without a scene manager the list is empty, which ends in the same logged refusal as a number
    // out of range.
    const auto& list = scenes ? scenes->buildList() : std::vector<std::string>{};
    std::string name;
    // The sign is tested before the cast to an unsigned index. With 3 scenes, numbers 0 to 2 give
    // a name; -1 and 3 leave it empty.
    if (buildNumber >= 0 && static_cast<std::size_t>(buildNumber) < list.size()) name = list[static_cast<std::size_t>(buildNumber)];
    // A non-empty name can only have come from the manager's list, so scenes is not null when the
    // right-hand side runs. Being listed is not enough: the scene's JSON file must be on disk as
    // well.
    const bool present = !name.empty() && std::filesystem::is_regular_file(
                                               std::filesystem::path(scenes->assetsDir()) / "scenes" / (name + ".json"));
    if (!present) {
        zw::log("RaceScreen: no scene with build number " + std::to_string(buildNumber) +
                (name.empty() ? std::string() : " (\"" + name + "\")") + " to go to; staying in the level");
        return;
    }
    // Closes an open pause menu first. Resume does nothing behind the result screen, which is why
    // the time scale is also set directly below.
    if (paused()) Resume();
    world().time().scale = 1; // the result screen froze the race behind it
    scenes->load(static_cast<int>(buildNumber));
}

void RaceScreen::onUpdate() {
    const zw::Input& in = zw::Input::of(world());
    // The pause control on a controller counts when it goes down, as the key does.
    const bool padPause = ControlBindings::padHeld(in, ControlAction::Pause);
    // Turns a held state into a single press: held for three frames, it is true in the first and
    // false in the next two. The held flag is stored at each update, whichever branch follows, or
    // a long hold would toggle the menu again and again.
    const bool padPausePressed = padPause && !padPauseHeld_;
    padPauseHeld_ = padPause;
    if (ControlBindings::keyboardPressed(in, ControlAction::Pause) || padPausePressed) {
        if (paused()) Resume();
        else Pause();
    } else if (in.focusLost()) {
        // Losing focus can only pause, while the pause control toggles. If both happen in the same
        // frame, the control wins.
        Pause();
    }
    // Stays set once a touch has been seen, so the buttons do not disappear when the finger lifts.
    if (!touchSeen && (in.touchCount() > 0 || in.mouseFromTouch())) touchSeen = true;
    bool buttons = false;
    // On and Off override what was detected; Automatic shows the buttons if the scene asks for
    // them or a touch has been seen.
    switch (GameSettings::drivingButtons) {
    case DrivingButtons::On: buttons = true; break;
    case DrivingButtons::Off: buttons = false; break;
    case DrivingButtons::Automatic: buttons = showTouchButtons || touchSeen; break;
    }
    showAsSet(touchButtons, buttons);
    // The dashboard moves only if there really are buttons to make room for: with touchButtons
    // unset it keeps its home place even when the setting is On.
    placeDashboard(buttons && touchButtons);
    showAsSet(frameRate, GameSettings::showFrameRate);
}

void RaceScreen::showAsSet(const zw::Ref<zw::SceneObject>& part, bool show) {
    setActiveIfSet(part, show);
}

void RaceScreen::placeDashboard(bool besideButtons) {
    if (!dashboard) return;
    zw::UiRect& d = *dashboard;
    // The home placement is taken on the first call, before the dashboard is moved. Taken later,
    // it could record the place between the buttons as home. As the placement is written again at
    // each update, a change made to these four values elsewhere does not last.
    if (!dashboardHome_) {
        dashboardHome_ = true;
        homeAnchorMin_ = d.anchorMin;
        homeAnchorMax_ = d.anchorMax;
        homePivot_ = d.pivot;
        homePosition_ = d.anchoredPosition;
    }
    if (besideButtons) {
        // Both anchors and the pivot take the same point, and the offset is then counted from
        // there.
        d.anchorMin = d.anchorMax = d.pivot = dashboardBetweenButtons;
        d.anchoredPosition = dashboardOffsetBetweenButtons;
    } else {
        // All four values go back together, since the other branch overwrites all four.
        d.anchorMin = homeAnchorMin_;
        d.anchorMax = homeAnchorMax_;
        d.pivot = homePivot_;
        d.anchoredPosition = homePosition_;
    }
}

void RaceScreen::reflect(zw::Reflect& r) {
    // touchSeen, the held flag and the stored home placement are not listed: they are worked out
    // afresh while the screen runs.
    ZW_FIELDS(r, raceController, pauseMenu, restart, touchButtons, showTouchButtons, frameRate, dashboard,
              dashboardBetweenButtons, dashboardOffsetBetweenButtons, mapScene, garageScene);
    ZW_METHODS(r, RaceScreen, Pause, Resume, Restart, ToMap, ToGarage);
}
