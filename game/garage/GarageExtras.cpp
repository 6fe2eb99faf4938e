#include "game/garage/GarageExtras.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/common/BackgroundLoader.h"
#include "game/garage/CarUpgradeControl.h"
#include "game/garage/GarageControl.h"
#include "game/profile/PlayerInfo.h"

void GarageBack::ToMap() {
    if (leaving_ || !LoaderController) return;
    if (BackgroundLoader* loader = LoaderController->get<BackgroundLoader>()) {
        leaving_ = true; // one load, however often Escape is pressed while it runs
        loader->LoadScene(mapScene);
    }
}

void GarageBack::onUpdate() {
    if (zw::Input::of(world()).pressed(zw::Key::Escape)) ToMap();
}

void GarageBack::reflect(zw::Reflect& r) {
    r.field("LoaderController", LoaderController);
    r.field("mapScene", mapScene);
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
        std::string text;
        if (car && !locked) {
            const std::int64_t next = static_cast<std::int64_t>(car->*k.level) + 1;
            const std::vector<float>& prices = car->*k.prices;
            if (next >= 1 && next < static_cast<std::int64_t>(prices.size()) && std::isfinite(prices[next]))
                text = missingText(static_cast<std::int64_t>(prices[static_cast<std::size_t>(next)]), PlayerInfo::MONEY);
        }
        const bool dim = !text.empty();
        if (i < shades.size() && shades[i] && shades[i]->activeSelf() != dim) shades[i]->setActive(dim);
        if (i < missingTexts.size() && missingTexts[i]) {
            if (missingTexts[i]->text != text) missingTexts[i]->text = text;
            if (missingTexts[i]->object().activeSelf() != dim) missingTexts[i]->object().setActive(dim);
        }
    }
}

void GarageAfford::reflect(zw::Reflect& r) {
    r.field("GarageController", GarageController);
    r.field("shades", shades);
    r.field("missingTexts", missingTexts);
}
