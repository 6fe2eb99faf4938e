/*
 * Leads from the garage back to the level map on Escape, and on every update works out how much
 * money the current car's next upgrade of each kind still lacks. The amounts come from the car's
 * own levels and price lists and from PlayerInfo::MONEY. shown_ keeps the amount last written per
 * kind, so shades and labels are touched only when it changes.
 */
#include "game/garage/GarageExtras.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/common/BackgroundLoader.h"
#include "game/common/Switch.h"
#include "game/garage/CarUpgradeControl.h"
#include "game/garage/GarageControl.h"
#include "game/profile/PlayerInfo.h"

void GarageBack::ToMap() {
    if (leaving_ || !LoaderController) return;
    if (BackgroundLoader* loader = LoaderController->get<BackgroundLoader>()) {
        // Set only once a loader was found, so a call that finds none can be repeated later.
        leaving_ = true; // one load, however often Escape is pressed while it runs
        loader->LoadScene(mapScene);
    }
}

void GarageBack::onUpdate() {
    if (zw::Input::of(world()).pressed(zw::Key::Escape)) ToMap();
}

void GarageBack::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, LoaderController, mapScene);
    r.method("ToMap", &GarageBack::ToMap);
}

std::string GarageAfford::missingText(std::int64_t price, std::int32_t money) {
    const std::int64_t missing = price - money;
    return missing > 0 ? "Need " + std::to_string(missing) + " more" : std::string();
}

void GarageAfford::onUpdate() {
    const GarageControl* garage = GarageController ? GarageController->get<GarageControl>() : nullptr;
    const CarUpgradeControl* car =
        garage && garage->currentCar && !garage->currentCar->destroying() ? garage->currentCar->getInChildren<CarUpgradeControl>(true)
                                                                          : nullptr;
    // A locked car's rows say nothing: the locked panel speaks for it.
    const bool locked = garage && garage->LockedPanel && garage->LockedPanel->activeSelf();
    for (const CarUpgradeControl::Kind& k : CarUpgradeControl::kinds()) {
        const auto i = static_cast<std::size_t>(k.type);
        std::int64_t price = 0; // nothing to buy: bought out, or no car to buy for
        if (car && !locked) {
            // Widened before adding 1, so the largest int32 level cannot overflow.
            const std::int64_t next = static_cast<std::int64_t>(car->*k.level) + 1;
            const std::vector<float>& prices = car->*k.prices;
            // Level 2 reads prices[3]; level -1 or the last level finds no entry and keeps price
            // 0, and NaN never reaches the cast.
            if (next >= 1 && next < static_cast<std::int64_t>(prices.size()) && std::isfinite(prices[next]))
                price = static_cast<std::int64_t>(prices[static_cast<std::size_t>(next)]);
        }
        // A price of 500 against 340 money leaves 160; against 600 money it leaves 0, not -100.
        const std::int64_t missing = std::max<std::int64_t>(0, price - PlayerInfo::MONEY);
        // The row changes only when the money, the car or its level does.
        if (i >= shown_.size() || shown_[i] == missing) continue;
        // shown_ starts at -1, which no shortfall can equal, so the first pass writes each row
        // even when nothing is missing.
        shown_[i] = missing;
        const bool dim = missing > 0;
        if (i < shades.size()) setActiveIfSet(shades[i], dim);
        if (i < missingTexts.size() && missingTexts[i]) {
            missingTexts[i]->text = missingText(price, PlayerInfo::MONEY);
            missingTexts[i]->object().setActive(dim);
        }
    }
}

void GarageAfford::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, GarageController, shades, missingTexts);
}
