/*
 * Looks up the catalogue entry of the shown car afresh in every late update, so a scroll needs no
 * notice here; the label goes blank when no car or entry is found.
 */
#include "game/garage/GarageCarName.h"

#include "game/garage/CarUpgradeControl.h"
#include "game/garage/GarageControl.h"
#include "game/profile/CarCatalogue.h"

void GarageCarName::onLateUpdate() {
    if (!NameText || !GarageController) return;
    const auto* garage = GarageController->get<GarageControl>();
    const CarUpgradeControl* car = garage && garage->currentCar ? garage->currentCar->get<CarUpgradeControl>() : nullptr;
    const CarInfo* info = car ? carInfo(car->carType) : nullptr;
    NameText->text = info ? info->name : "";
}

void GarageCarName::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, GarageController, NameText);
}
