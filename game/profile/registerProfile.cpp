/*
 * Registers the profile components with the type registry, then hands it three reflect functions
 * under the names of the class-wide state they describe. Those fields are static, so they are
 * reached through free functions rather than through a component instance.
 */
#include "engine/core/TypeRegistry.h"
#include "game/profile/CarPicks.h"
#include "game/profile/GlobalParameters.h"
#include "game/profile/MapControl.h"
#include "game/profile/MapRecords.h"
#include "game/profile/MenuStart.h"
#include "game/profile/OptionsPanel.h"
#include "game/profile/PlayerController.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/PlayerInformation.h"
#include "game/profile/SaveControl.h"

void registerProfileTypes(zw::TypeRegistry& r) {
    r.add<SaveControl, GlobalParameters, PlayerInformation, MenuStart, MapControl, MapRecords,
          PlayerController, OptionsPanel, CarPicks, SettingsControl>();

    // The class-wide state that the automation harness dumps at exit.
    r.addStatics("PlayerInfo", reflectPlayerInfo);
    // Passed as a function, not called here, so the fields are read when the registry's user
    // invokes it.
    r.addStatics("PlayerInformation", reflectPlayerInformation);
    r.addStatics("GlobalParameters", reflectGlobalParameters);
}
