// Feeds the UI toolkit from engine/input: this frame's pointers, typed text and editing keys.
#pragma once

#include "engine/ui/UiInput.h"

namespace zw {

class Input;

class InputUiSource final : public UiInputSource {
public:
    explicit InputUiSource(Input& input) : input_(input) {}
    void read(UiInputFrame& frame) override;

private:
    Input& input_;
};

} // namespace zw
