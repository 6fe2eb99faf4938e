/*
 * Compares the serial of the latest App notice with the one last handled. A new serial rebuilds
 * the label and restarts its timer; otherwise the label is removed once its time is up.
 */
#include "engine/app/NoticeDisplay.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace zw {

void NoticeDisplay::pollInput(World& w) {
    const App::Notice notice = App::lastNotice();
    const float now = w.time().unscaledNow;
    if (notice.serial != serial_) {
        serial_ = notice.serial;
        if (root_) w.destroy(*root_);
        SceneObject& root = w.create("Notice");
        // Above any canvas a scene brings, and kept through a scene switch a save may precede.
        root.add<Canvas>().sortOrder = 1 << 20;
        w.keepAcrossLoads(root);
        SceneObject& line = w.create("NoticeText", &root);
        auto& rect = line.add<UiRect>();
        // Anchoring and pivoting on the top edge's middle keeps the line centred at any screen
        // width.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 1};
        rect.anchoredPosition = {0, -16};
        rect.size = {1200, 40};
        auto& label = line.add<TextLabel>();
        label.text = notice.text;
        label.fontSize = 24;
        label.alignment = TextAlignment::UpperCenter;
        root_ = &root;
        // A notice first seen at 10 seconds goes at the first poll from 14 on.
        hideAt_ = now + kSeconds;
    } else if (root_ && now >= hideAt_) {
        w.destroy(*root_);
        root_ = nullptr;
    }
}

} // namespace zw
