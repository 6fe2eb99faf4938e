// Button: a control that reports clicks, to listeners added in code and to the calls wired in
// its scene file's "onClick" list.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiCall.h"

namespace zw {

class Button : public Selectable {
    ZW_COMPONENT(Button)
public:
    std::vector<UiCall> onClick;

    void reflect(Reflect& r) override;

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    // Runs the wired calls, then the code listeners (also what a pointer click does).
    void click();

    void onPointerClick(const Pointer&) override { click(); }

private:
    std::vector<std::function<void()>> listeners_;
};

} // namespace zw
