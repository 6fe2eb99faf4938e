// The race screen every level shares (templates/ui/RaceScreen): the HUD, the on-screen driving
// buttons, the pause menu and the result screen. Put into a level with its race controller
// set, it hands its labels, panels and buttons to that RaceControl (fields the level already
// set are kept) and points its instruments and buttons at it, so no level copies the screen.
//
// It also carries the pause: the pause button, the player's pause key and controller button
// (Escape and Start unless rebound) and the window losing focus open the menu; the key or the
// button closes it again. The menu's
// buttons resume, restart (resuming first, so the new race does not start frozen) or go back
// to the level map. The driving buttons follow the player's setting (on, off, or automatic:
// shown once a touch has been seen, or when the level's showTouchButtons says so); the keys work
// alongside them either way. The frame rate shows when the player has asked for it. The
// dashboard keeps where the screen put it (a corner, clear of the car) while the buttons are
// hidden; they take the bottom corners, so while they show it sits at `dashboardBetweenButtons`.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "game/race/MenuButtonScript.h"
#include "game/race/RaceControl.h"
#include "game/race/RestartLevel.h"

class RaceScreen : public zw::Component {
    ZW_COMPONENT(RaceScreen)
public:
    // Wires the screen before the race controller and the instruments start.
    static constexpr int executionOrder = -300;

    zw::Ref<zw::SceneObject> raceController; // the level's "RaceController" object
    zw::Ref<MenuButtonScript> pauseMenu;
    zw::Ref<RestartLevel> restart;
    zw::Ref<zw::SceneObject> touchButtons; // the group of on-screen driving buttons
    bool showTouchButtons = false;         // with the automatic setting, show them before a touch is seen
    zw::Ref<zw::SceneObject> frameRate;    // the frame-rate read-out
    zw::Ref<zw::UiRect> dashboard;         // the speed, temperature and NO2 dials
    // The dashboard's anchor (also its pivot) and offset while the driving buttons show.
    zw::Vec2 dashboardBetweenButtons{0.5f, 0};
    zw::Vec2 dashboardOffsetBetweenButtons{0, 12};
    std::int32_t mapScene = 2;             // build number of the level map
    std::int32_t garageScene = 3;

    // Once a finger has touched the screen the driving buttons stay, for the rest of the run.
    static inline bool touchSeen = false;

    void Pause();
    void Resume();
    void Restart();
    void ToMap();
    void ToGarage();

    bool paused() const;

    void onStart() override;
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    RaceControl* race() const;
    void wire();
    void showAsSet(const zw::Ref<zw::SceneObject>& part, bool show);
    void placeDashboard(bool besideButtons);
    // Leaves the level for a build number: one log line and no change when that scene is
    // missing, else time runs again and the scene loads.
    void leaveFor(std::int32_t buildNumber);

    // The controller's pause control was down last frame (taken as down at the start, so one
    // held from the scene before does not pause the race).
    bool padPauseHeld_ = true;
    // Where the screen placed the dashboard, taken on the first move.
    bool dashboardHome_ = false;
    zw::Vec2 homeAnchorMin_{}, homeAnchorMax_{}, homePivot_{}, homePosition_{};
};
