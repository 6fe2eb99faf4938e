// The player panel on the map: every frame it writes the money, race and knock-down figures,
// the cars' availability and each level's progress into its labels, in status colours; it
// also resets the player's progress after a confirmation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/profile/LevelCatalogue.h"

namespace zw {
class SceneObject;
class TextLabel;
} // namespace zw

class PlayerController : public zw::Component {
    ZW_COMPONENT(PlayerController)
public:
    static constexpr zw::Color kAvailable{1, 0.5f, 0, 1};
    static constexpr zw::Color kClosed{0.5f, 0, 0, 1};
    static constexpr zw::Color kInFullVersion{0.3f, 0.3f, 0.3f, 1};

    zw::Ref<zw::SceneObject> PlayerInfoPanel;
    zw::Ref<zw::SceneObject> PlayerResetPanel;
    zw::Ref<zw::SceneObject> SaveController;
    bool MobileControl = true;
    zw::Ref<zw::TextLabel> Zmoney, ZmoneyEarned, ZmoneySpent, RacesPlayed, Zombies, Homers, WoodenBoxes, ArmyBoxes,
        MetalBoxes;
    // LevelStatus_1 … LevelStatus_5, one per level of ZW_LEVEL_NUMBERS.
#define ZW_PANEL_LEVEL_STATUS(n, ...) zw::Ref<zw::TextLabel> LevelStatus_##n;
    ZW_LEVEL_NUMBERS(ZW_PANEL_LEVEL_STATUS, ~)
#undef ZW_PANEL_LEVEL_STATUS
    zw::Ref<zw::TextLabel> Car_Muscle, Car_4X4, Car_Miniwan, Car_Truck;
    zw::Color Color_StatusAvailable = kAvailable;
    zw::Color Color_StatusClosed = kClosed;
    zw::Color Color_StatusInFullVersion = kInFullVersion;

    void ShowPlayerInfo();
    void HidePlayerInfo();
    void ShowPlayerResetMessage();
    void HidePlayerResetMessage();
    void ResetPlayerInfo();

    void onCreate() override;
    void onUpdate() override;
    void reflect(zw::Reflect& r) override;
};
