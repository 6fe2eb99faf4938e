// The car marker of the race screen's progress bar. Every frame it measures how far the car
// has come from the start towards the finish along the track (world z only), slides the marker
// between the bar's two end marks, and writes the race controller's percentCompleted, which
// ends the race at 99. A level scene needs one for its race to finish.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class RaceProgressControl : public zw::Component {
    ZW_COMPONENT(RaceProgressControl)
public:
    zw::Ref<zw::SceneObject> StartPositionLabel;  // the bar's start mark (a UI rectangle)
    zw::Ref<zw::SceneObject> FinishPositionLabel; // the bar's finish mark
    zw::Ref<zw::SceneObject> RaceController;      // carries RaceControl
    // Copied from the race controller every frame.
    zw::Ref<zw::SceneObject> startPosition, finishPosition, currentCar;
    float fullWayInGame = 0;            // world z from start to finish
    float fullWayInUI = 0;              // anchor x from the start mark to the finish mark
    float progressPercentageInGame = 0; // 0 to 1
    float carLabelPosition = 0;         // the marker's left anchor

    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    bool reportedNoWay = false; // the start-equals-finish line is logged once
};
