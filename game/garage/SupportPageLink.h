// Opens the game's own support page in the browser. Only http and https links are opened
// (App::openLink refuses anything else with a log line).
#pragma once

#include <string>

#include "engine/core/Component.h"

class SupportPageLink : public zw::Component {
    ZW_COMPONENT(SupportPageLink)
public:
    std::string Url;

    void Open();
    void reflect(zw::Reflect& r) override;
};
