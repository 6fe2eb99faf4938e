/*
 * Open hands the reflected Url field to App::openLink unchanged.
 */
#include "game/garage/SupportPageLink.h"

#include "engine/io/App.h"

void SupportPageLink::Open() { zw::App::openLink(Url); }

void SupportPageLink::reflect(zw::Reflect& r) {
    r.field("Url", Url);
    r.method("Open", &SupportPageLink::Open);
}
