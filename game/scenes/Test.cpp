/*
 * Steps an object by a fixed distance per update, so 60 frames a second carry it 120 units per
 * second.
 */
#include "game/scenes/Test.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

void Test::onUpdate() {
    if (!cube) return;
    zw::Transform& t = cube->transform();
    t.setPosition(t.position() + t.right() * 2.0f);
}

void Test::reflect(zw::Reflect& r) { r.field("cube", cube); }
