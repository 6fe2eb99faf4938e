// The result screen: 4 s after the race is over it freezes the game, shows the counts and the
// money, books the race into the player's state and saves it to the progress file.
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"
#include "game/common/Switch.h"
#include "game/profile/LevelCatalogue.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/SaveControl.h"
#include "game/race/BoxControl.h"
#include "game/race/RaceControl.h"
#include "game/race/ZombieControl.h"

namespace {

constexpr float kFrozenTimeScale = 0.0001f;
constexpr float kMarkerWidth = 0.05f; // of the bar's parent, in anchor units

std::int32_t saturated(__int128 v) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    return v < lo ? lo : (v > hi ? hi : static_cast<std::int32_t>(v));
}

void addSaturated(std::int32_t& total, std::int32_t amount) {
    total = saturated(static_cast<__int128>(total) + amount);
}

zw::UiRect* rectOf(const zw::Ref<zw::SceneObject>& o) { return o ? o->get<zw::UiRect>() : nullptr; }

// A bar marker: its left edge at x, its height as it was.
void placeMarker(zw::UiRect& marker, float x) {
    marker.anchorMin = {x, marker.anchorMin.y};
    marker.anchorMax = {x + kMarkerWidth, marker.anchorMax.y};
}

// False when the label is missing: the guarded block stops there.
bool show(const zw::Ref<zw::TextLabel>& label, const std::string& text) {
    if (!label) return false;
    label->text = text;
    return true;
}

void showNumber(const zw::Ref<zw::TextLabel>& label, std::int32_t n) {
    if (label) label->text = std::to_string(n);
}


} // namespace

void RaceControl::showRaceResults() {
    if (resutlIsShown) return;
    // Culling ends with the race: everything keeps the state of the last pass.
    stopRoutine("CheckZombies");
    stopRoutine("CheckTrackObjects");
    stopRoutine("CheckTerrains");
    stopAllRoutines();
    // The wait only runs in frames in which the race is over and the car is slow.
    if (timerWaitBeforeResult_current < timerWaitBeforeResult) {
        timerWaitBeforeResult_current += world().time().delta;
        return;
    }
    world().time().scale = kFrozenTimeScale;
    if (RaceResultLabel) RaceResultLabel->object().setActive(false);
    setActiveIfSet(RaceResultsPanel, true);
    resutlIsShown = true;

    if (PlayerInfo::ACTIVE_LEVEL_SCENENUMBER == kFirstLevelScene && PlayerInfo::RESULTS_RACEPROGRESS_LAST_LEVEL1 == 0 &&
        raceStatus == RaceStatus::Overheated)
        showTips();
    zombieObjetcs.clear();
    trackObjects.clear();
    terrains.clear();
    addSaturated(PlayerInfo::RACES_COUNT, 1);

    const bool complete = raceStatus == RaceStatus::Complete;
    if (BtnNextLevel) BtnNextLevel->object().setActive(complete);
    if (BtnToGarage) BtnToGarage->object().setActive(!(BtnNextLevel && BtnNextLevel->object().activeSelf()));

    showNumber(TextZombiePrice, PriceZombies);
    showNumber(TextHomersPrice, PriceHomers);
    showNumber(TextWoodenBoxesPrice, PriceWoodenBoxes);
    showNumber(TextArmyBoxesPrice, PriceArmyBoxes);
    showNumber(TextMetalBoxesPrice, PriceMetalBoxes);

    placeProgressBar();

    zombies = ZombieControl::ZOMBIES_DOWN;
    homers = ZombieControl::HOMERS_DOWN;
    boxes = BoxControl::WOODEN_BOXES_DOWN;
    armyBoxes = BoxControl::ARMY_BOXES_DOWN;
    metalBoxes = BoxControl::METAL_BOXES_DOWN;

    if (!bookCountsAndMoney()) zw::log("Ошибка в процессе вывода результатов гонки.");
    markBests();
    // Booked, so kept: a player who quits at the result screen must find the race's money,
    // bests and unlocks in the next run.
    if (SaveController)
        if (SaveControl* saver = SaveController->get<SaveControl>()) saver->SavePlayer();
}

void RaceControl::showTips() {
    if (TipsPanel) TipsPanel->setActive(true);
}

void RaceControl::placeProgressBar() {
    zw::UiRect* start = rectOf(StartPositionLabel);
    zw::UiRect* finish = rectOf(FinishPositionLabel);
    const float s = start ? start->anchorMin.x : 0.0f;
    const float f = finish ? finish->anchorMin.x : 0.0f;
    if (zw::UiRect* current = rectOf(CurrentRaceProgressLabel))
        placeMarker(*current, s + (f - s) * percentCompleted / 100.0f);
    // The last race's marker is read before this race replaces it.
    const LevelInfo* level = levelInfo(LevelMultiplier);
    float* last = level ? level->lastProgress : nullptr;
    const float m = last ? s + (f - s) * *last : 0.0f;
    if (m <= 0) setActiveIfSet(LastRaceProgressLabel, false);
    else if (zw::UiRect* previous = rectOf(LastRaceProgressLabel)) placeMarker(*previous, m);
    if (last) *last = percentCompleted / 100.0f;
}

bool RaceControl::bookCountsAndMoney() {
    if (!show(StatsZombies, std::to_string(zombies)) || !show(StatsHomers, std::to_string(homers))) return false;
    addSaturated(PlayerInfo::RESULTS_ZOMBIES, zombies);
    addSaturated(PlayerInfo::RESULTS_HOMERS, homers);
    if (!show(StatsWoodenboxes, std::to_string(boxes)) || !show(StatsArmyboxes, std::to_string(armyBoxes)) ||
        !show(StatsMetalboxes, std::to_string(metalBoxes)))
        return false;
    addSaturated(PlayerInfo::RESULTS_WOODENBOXES, boxes);
    addSaturated(PlayerInfo::RESULTS_ARMYNBOXES, armyBoxes);
    addSaturated(PlayerInfo::RESULTS_METALBOXES, metalBoxes);
    if (!show(StatsLevelMultiplier, "X " + std::to_string(LevelMultiplier)) ||
        !show(StatsCarLevelMultiplier, "X " + std::to_string(carLevelMultiplier)))
        return false;
    // Designer prices and counts can be anything: computed wide, then held at the int range
    // rather than wrapping into a negative payout.
    using Wide = __int128;
    const Wide perRace = Wide{zombies} * PriceZombies + Wide{homers} * PriceHomers + Wide{boxes} * PriceWoodenBoxes +
                         Wide{armyBoxes} * PriceArmyBoxes + Wide{metalBoxes} * PriceMetalBoxes;
    moneyEarned = saturated(perRace * carLevelMultiplier * LevelMultiplier);
    if (!show(StatsMoneyEarned, std::to_string(moneyEarned))) return false;
    addSaturated(PlayerInfo::MONEY, moneyEarned);
    addSaturated(PlayerInfo::MONEY_EARNED, moneyEarned);
    return true;
}

void RaceControl::markBests() {
    struct Kind {
        std::int32_t count;
        std::int32_t& best;
        const zw::Ref<zw::SceneObject>& mark;
    };
    const Kind kinds[] = {
        {zombies, PlayerInfo::RESULTS_ZOMBIES_BEST, BestZombies},
        {homers, PlayerInfo::RESULTS_HOMERS_BEST, BestHomers},
        {boxes, PlayerInfo::RESULTS_WOODENBOXES_BEST, BestWoodenboxes},
        {armyBoxes, PlayerInfo::RESULTS_ARMYBOXES_BEST, BestArmyboxes},
        {metalBoxes, PlayerInfo::RESULTS_METALBOXES_BEST, BestMetalboxes},
    };
    for (const Kind& k : kinds) {
        const bool better = k.count > k.best;
        setActiveIfSet(k.mark, better);
        if (better) k.best = k.count;
    }
}
