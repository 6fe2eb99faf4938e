// TextInput: a one-line text field. A click focuses it (the caret goes to the end); typed text
// goes in at the caret, up to the character limit; Backspace and Delete remove a character;
// Return submits and lets go of the focus, as does a click anywhere else.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"

namespace zw {

class TextInput : public Selectable {
    ZW_COMPONENT(TextInput)
public:
    std::string text;
    std::string placeholder;     // shown, greyed, while the text is empty
    std::int32_t fontSize = 18;  // canvas units
    std::int32_t characterLimit = 0; // characters; 0 means no limit
    // With a limit: "12/24" at the field's right end, in the warning colour once the text is at
    // the limit, so the player sees why more typing adds nothing.
    bool showCount = false;
    Color limitColor{0.85f, 0.2f, 0.15f, 1};
    Color textColor{0.1f, 0.1f, 0.1f, 1};
    Color placeholderColor{0.5f, 0.5f, 0.5f, 1};

    void reflect(Reflect& r) override;

    bool focused() const { return focused_; }
    void focus();
    void blur() { focused_ = false; }
    // The text's length in characters (code points), as the limit counts it.
    std::size_t length() const;
    // The counter's text ("12/24"), or "" when there is none to show.
    std::string countText() const;
    // Caret position in characters (code points) from the start.
    std::size_t caret() const { return caret_; }
    void setCaret(std::size_t c);

    // Editing at the caret, as the UI system applies this frame's keys.
    void insert(const std::string& utf8);
    void backspace();
    void deleteForward();
    void moveCaret(int by);
    void submit();

    void addSubmitListener(std::function<void(const std::string&)> l) { submitListeners_.push_back(std::move(l)); }

    void onPointerClick(const Pointer&) override { focus(); }
    void onDisable() override { focused_ = false; }
    void drawControl(UiDraw& d) const override;

private:
    bool focused_ = false;
    std::size_t caret_ = 0;
    std::vector<std::function<void(const std::string&)>> submitListeners_;
};

} // namespace zw
