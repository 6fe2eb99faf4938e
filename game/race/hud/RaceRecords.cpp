/*
 * Waits for the race controller to show its result, then books the run's counts, money and
 * progress once under the level's name and lights the marks for what was beaten. The marks are
 * switched off at start, so a mark left on in the scene does not show during the race.
 */
#include "game/race/hud/RaceRecords.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/common/Switch.h"
#include "game/race/BoxControl.h"
#include "game/race/ZombieControl.h"
#include "game/race/hud/DrivenCar.h"

void RaceRecords::onStart() {
    if (RaceControl* rc = hud::raceControlOn(raceController)) race_ = rc;
    level_ = levelName;
    if (level_.empty())
        if (auto* scenes = world().system<zw::SceneManager>()) level_ = scenes->activeName();
    for (const auto* m : {&zombiesMark, &homersMark, &woodenBoxesMark, &armyBoxesMark, &metalBoxesMark, &moneyMark})
        setActiveIfSet(*m, false);
}

void RaceRecords::onLateUpdate() {
    const RaceControl* race = race_.get();
    // Without a level name there is nothing to book under, so the run is skipped.
    if (booked_ || !race || !race->getResutlIsShown() || level_.empty()) return;
    // The result stays shown for many frames; this flag keeps the same run from being booked again
    // on the next one.
    booked_ = true;
    // The race's counts as the result screen booked them.
    LevelRecord run;
    run.zombies = ZombieControl::ZOMBIES_DOWN;
    run.homers = ZombieControl::HOMERS_DOWN;
    run.woodenBoxes = BoxControl::WOODEN_BOXES_DOWN;
    run.armyBoxes = BoxControl::ARMY_BOXES_DOWN;
    run.metalBoxes = BoxControl::METAL_BOXES_DOWN;
    run.money = race->getMoneyEarned();
    // In percent, 0 to 100, as RaceProgressControl writes it.
    run.progress = race->percentCompleted;
    news_ = LevelRecords::book(level_, run);
    // A game-wide best says more than the level's record: where its mark shows, this one does not.
    const auto beside = [](const zw::Ref<zw::SceneObject>& best) { return !(best && best->activeSelf()); };
    setActiveIfSet(zombiesMark, news_.zombies && beside(race->BestZombies));
    setActiveIfSet(homersMark, news_.homers && beside(race->BestHomers));
    setActiveIfSet(woodenBoxesMark, news_.woodenBoxes && beside(race->BestWoodenboxes));
    setActiveIfSet(armyBoxesMark, news_.armyBoxes && beside(race->BestArmyboxes));
    setActiveIfSet(metalBoxesMark, news_.metalBoxes && beside(race->BestMetalboxes));
    // Money has no game-wide mark to give way to, so its news alone decides.
    setActiveIfSet(moneyMark, news_.money);
}

void RaceRecords::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, raceController, zombiesMark, homersMark, woodenBoxesMark, armyBoxesMark, metalBoxesMark,
              moneyMark, levelName);
}
