// Two things the garage screen does beside the garage's own rules:
//   - GarageBack: the back button and Escape lead to the level map (through the loader);
//   - GarageAfford: a row the player cannot afford yet is dimmed and says how much is missing, in
//     a label of its own; the price label, "MAX" and the ticks stay as the garage sets them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"

class GarageBack : public zw::Component {
    ZW_COMPONENT(GarageBack)
public:
    zw::Ref<zw::SceneObject> LoaderController; // carries the scene loader
    std::int32_t mapScene = 2;                 // build number of the level map

    void ToMap();

    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    bool leaving_ = false;
};

class GarageAfford : public zw::Component {
    ZW_COMPONENT(GarageAfford)
public:
    zw::Ref<zw::SceneObject> GarageController;        // carries GarageControl
    // By UpgradeType value (Motor, Transmission, Cooling, Wheels, Weapon, Armor, Aerodynamics, NO2).
    std::vector<zw::Ref<zw::SceneObject>> shades;     // switched on over a row the player cannot afford
    std::vector<zw::Ref<zw::TextLabel>> missingTexts; // "Need 160 more"

    // What a row says for a price (nothing: bought out) and the money the player has; "" when
    // the player can afford it.
    static std::string missingText(std::int64_t price, std::int32_t money);

    void onUpdate() override;
    void reflect(zw::Reflect& r) override;

private:
    std::array<std::int64_t, 8> shown_{-1, -1, -1, -1, -1, -1, -1, -1}; // money missing per kind, as shown
};
