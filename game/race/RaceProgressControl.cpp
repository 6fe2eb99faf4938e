/*
 * Turns the current car's world z into a share of the way from start to finish and uses that one
 * share twice: to place this object's own rectangle between the two end marks and, times 100, as
 * the race controller's percentCompleted. The references are copied from the controller first, and
 * with one of them or a mark missing the update stops there, leaving the marker and the percentage
 * at their last values.
 */
#include "game/race/RaceProgressControl.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UiRect.h"
#include "game/race/RaceControl.h"

namespace {
constexpr float kMarkerWidth = 0.09f; // of the bar's parent, in anchor units
}

void RaceProgressControl::onUpdate() {
    if (!RaceController) return;
    auto* race = RaceController->get<RaceControl>();
    if (!race) return;
    startPosition = race->StartPosition;
    finishPosition = race->FinishPosition;
    currentCar = race->currentCar;
    auto* startMark = StartPositionLabel ? StartPositionLabel->get<zw::UiRect>() : nullptr;
    auto* finishMark = FinishPositionLabel ? FinishPositionLabel->get<zw::UiRect>() : nullptr;
    if (!startPosition || !finishPosition || !currentCar || !startMark || !finishMark) return;

    // Both differences keep their sign, so a finish at a lower z works as well: from 100 to 0, a
    // car at 75 gives -25 / -100 = 0.25.
    const float startZ = startPosition->transform().position().z;
    fullWayInGame = finishPosition->transform().position().z - startZ;
    fullWayInUI = finishMark->anchorMin.x - startMark->anchorMin.x;
    if (fullWayInGame == 0) {
        // No length to measure along: the car stays at the start rather than at a NaN.
        if (!reportedNoWay)
            zw::log("RaceProgressControl: start and finish are at the same z; progress stays at 0 %");
        reportedNoWay = true;
        progressPercentageInGame = 0;
    } else {
        progressPercentageInGame = zw::clamp01((currentCar->transform().position().z - startZ) / fullWayInGame);
    }
    // With the marks at 0.1 and 0.8 and the car halfway, 0.1 + 0.7 * 0.5 = 0.45.
    carLabelPosition = startMark->anchorMin.x + fullWayInUI * progressPercentageInGame;
    if (auto* marker = get<zw::UiRect>()) {
        marker->anchorMin = {carLabelPosition, marker->anchorMin.y};
        marker->anchorMax = {carLabelPosition + kMarkerWidth, marker->anchorMax.y};
    }
    race->percentCompleted = progressPercentageInGame * 100.0f;
}

void RaceProgressControl::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, StartPositionLabel, FinishPositionLabel, RaceController, startPosition, finishPosition,
              currentCar, fullWayInGame, fullWayInUI, progressPercentageInGame, carLabelPosition);
}
