/*
 * Keeps a label in step with the car on the garage stand by reading GarageControl's currentCar
 * afresh in each late update; without a car or its CarUpgradeControl the label is emptied.
 */
#include "game/garage/GarageCarName.h"

#include "game/garage/CarUpgradeControl.h"
#include "game/garage/GarageControl.h"

namespace {

const char* nameOf(CarType t) {
    switch (t) {
    case CarType::CarAclass: return "A-Class";
    case CarType::CarMuscle: return "Muscle";
    case CarType::Car4X4: return "4X4";
    case CarType::CarMinivan: return "Minivan";
    case CarType::CarTruck: return "Truck";
    }
    // Reached by a value outside the five cases, which blanks the label.
    return "";
}

} // namespace

void GarageCarName::onLateUpdate() {
    if (!NameText || !GarageController) return;
    const auto* garage = GarageController->get<GarageControl>();
    const CarUpgradeControl* car = garage && garage->currentCar ? garage->currentCar->get<CarUpgradeControl>() : nullptr;
    NameText->text = car ? nameOf(car->carType) : "";
}

void GarageCarName::reflect(zw::Reflect& r) {
    r.field("GarageController", GarageController);
    r.field("NameText", NameText);
}
