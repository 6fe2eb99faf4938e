// DropDown: a caption showing the chosen option; clicking opens the list of options below it
// (above when there is no room), and choosing one sets the value and the caption and closes
// the list. A click anywhere else closes it too.
//
// The caption is the text of `captionLabel` when one is set, else the drop-down draws it
// itself. Adding or clearing options leaves the caption alone: it changes only when an option
// is chosen or `value` is set, or when code sets it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace zw {

class DropDown : public Selectable {
    ZW_COMPONENT(DropDown)
public:
    std::vector<std::string> options;
    Ref<TextLabel> captionLabel;
    std::int32_t fontSize = 18; // canvas units, for the list and a self-drawn caption
    Color textColor{0.1f, 0.1f, 0.1f, 1};
    Color listColor{1, 1, 1, 1};
    Color chosenColor{0.8f, 0.87f, 1, 1};

    void reflect(Reflect& r) override;

    std::int32_t value() const { return value_; }
    // Chooses option `v` (clamped to the list); sets the caption; listeners hear real changes.
    void setValue(std::int32_t v);

    const std::string& caption() const;
    void setCaption(const std::string& text);

    void ClearOptions();                           // value back to 0
    void AddOptions(const std::vector<std::string>& more);
    void AddOption(const std::string& option) { options.push_back(option); }

    bool expanded() const { return expanded_; }
    void show() { expanded_ = interactable && !options.empty(); }
    void hide() { expanded_ = false; }
    // The open list's rectangle and one option's row, in pixels (from the last layout).
    Rect2D listRect() const;
    Rect2D rowRect(std::size_t i) const;
    // The option row under a pixel point of the open list, or -1.
    int rowAt(Vec2 pixels) const;

    void addListener(std::function<void(std::int32_t)> listener) { listeners_.push_back(std::move(listener)); }

    void onPointerClick(const Pointer& p) override;
    void onDisable() override { expanded_ = false; }
    void drawControl(UiDraw& d) const override;

private:
    std::int32_t value_ = 0;
    bool expanded_ = false;
    std::string caption_;
    std::vector<std::function<void(std::int32_t)>> listeners_;
};

} // namespace zw
