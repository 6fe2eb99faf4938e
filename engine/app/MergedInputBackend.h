// Several input backends as one: automated play on a desktop takes its input from a script
// while the window's own events (close, resize) still arrive.
#pragma once

#include <memory>
#include <vector>

#include "engine/input/InputBackend.h"

namespace zw {

class MergedInputBackend final : public InputBackend {
public:
    // The first part's screen size is the screen size.
    void add(std::unique_ptr<InputBackend> part) { parts_.push_back(std::move(part)); }
    void poll(std::vector<InputEvent>& out) override {
        for (auto& p : parts_) p->poll(out);
    }
    Vec2 screenSize() const override { return parts_.empty() ? Vec2(1280, 720) : parts_.front()->screenSize(); }

private:
    std::vector<std::unique_ptr<InputBackend>> parts_;
};

} // namespace zw
