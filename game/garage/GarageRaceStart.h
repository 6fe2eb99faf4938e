// The garage's race button: loads the chosen level in the background and shows how far the
// load has come. Loading by build number always runs the game at full speed again.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"

class GarageRaceStart : public zw::Component {
    ZW_COMPONENT(GarageRaceStart)
public:
    std::int32_t BuildNumber = 4;         // scene to load; the first level
    zw::Ref<zw::SceneObject> LoadingPanel; // switched on while loading, may be unassigned
    zw::Ref<zw::TextLabel> LoadingText;    // "Loading 45%", may be unassigned

    void StartRace();
    void reflect(zw::Reflect& r) override;

private:
    bool loading_ = false;
};
