/*
 * Fills the map's labels at start, matching levels, texts and panels by index; the shorter lists
 * may end early.
 */
#include "game/profile/MapRecords.h"

#include <cmath>

#include "engine/core/SceneObject.h"

std::string MapRecords::textFor(const LevelRecord& r) {
    if (!r.raced) return "";
    // Capped before rounding: 87.4 shows as 87 and 103.2 as 100.
    const long percent = std::lround(std::fmin(r.progress, 100.0f));
    return "Best " + std::to_string(percent) + " %  \u00b7  " + std::to_string(r.money);
}

void MapRecords::onStart() {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string text = textFor(LevelRecords::of(levels[i]));
        if (i < texts.size() && texts[i]) texts[i]->text = text;
        if (i < panels.size() && panels[i]) panels[i]->setActive(!text.empty());
    }
}

void MapRecords::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, levels, panels, texts);
}
