// What the UI reads from input each frame: pointers (the mouse and each touch) and typed text.
// The app fills it from engine/input; tests and automation push into a ManualUiInput.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace zw {

struct PointerSample {
    int id = 0;       // 0 the mouse (left button), 1.. each touch, stable while it is down
    Vec2 position;    // pixels, y from the bottom of the window
    bool down = false; // went down this frame
    bool held = false; // is down now (also in the frame it went down)
    bool up = false;   // came up this frame
};

struct UiInputFrame {
    std::vector<PointerSample> pointers; // the mouse may come without flags: it only hovers
    std::string text;                    // UTF-8 typed this frame
    int backspaces = 0;
    int deletes = 0;
    int caretMoves = 0; // left (negative) and right (positive) presses
    bool submit = false; // Return
};

class UiInputSource {
public:
    virtual ~UiInputSource() = default;
    virtual void read(UiInputFrame& frame) = 0;
};

// Input pushed by hand: each call describes the next frame; a pointer put down stays held in
// the frames after until it is lifted.
class ManualUiInput final : public UiInputSource {
public:
    void press(int id, Vec2 at);
    void moveTo(int id, Vec2 at);
    void release(int id, Vec2 at);
    void release(int id);
    // Down and up in the same frame.
    void tap(int id, Vec2 at);
    void hover(Vec2 at); // the mouse over a point, no button
    void type(const std::string& utf8) { frame_.text += utf8; }
    void backspace(int n = 1) { frame_.backspaces += n; }
    void moveCaret(int by) { frame_.caretMoves += by; }
    void submit() { frame_.submit = true; }

    void read(UiInputFrame& out) override;

private:
    PointerSample& sample(int id);
    std::map<int, Vec2> held_;
    UiInputFrame frame_;
};

} // namespace zw
