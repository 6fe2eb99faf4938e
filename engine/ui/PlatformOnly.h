// PlatformOnly: keeps its object only on the platforms it names. A web page has no program to
// quit, so the menu's Quit button and its "Esc quits" hint say `browser: false`.
#pragma once

#include "engine/core/Component.h"

namespace zw {

enum class Platform : std::int32_t { Desktop = 0, Browser = 1 };

class PlatformOnly : public Component {
    ZW_COMPONENT(PlatformOnly)
public:
    bool desktop = true;
    bool browser = true;

    void reflect(Reflect& r) override;
    // Switches the object off whenever it comes on where it does not belong.
    void onEnable() override;

    // The platform this build runs on (a browser build says Browser); tests set another.
    static Platform current();
    static void setCurrent(Platform p);
    bool shownOn(Platform p) const { return p == Platform::Browser ? browser : desktop; }
};

} // namespace zw
