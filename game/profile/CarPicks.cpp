/*
 * Each update compares the state of each assigned mark with whether its index is
 * PlayerInfo::CURRENT_CAR and calls setActive only where they differ.
 */
#include "game/profile/CarPicks.h"

#include "engine/core/SceneObject.h"
#include "game/profile/PlayerInfo.h"

void CarPicks::onUpdate() {
    const auto current = static_cast<std::size_t>(PlayerInfo::CURRENT_CAR);
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i] && marks[i]->activeSelf() != (i == current)) marks[i]->setActive(i == current);
}

void CarPicks::reflect(zw::Reflect& r) { r.field("marks", marks); }
