#include <gtest/gtest.h>

#include "Probe.h"

using namespace zw;
using zwtest::journal;
using zwtest::Probe;

namespace {

// A template "car" whose root component points at its own child, at itself, and at an
// object outside the template.
struct Fixture {
    World w;
    SceneObject* outside;
    SceneObject* tmpl;
    Fixture() {
        outside = &w.create("Outside");
        tmpl = &w.build("Car", nullptr, World::Build::Template);
        SceneObject& wheel = w.build("Wheel", tmpl, World::Build::Template);
        wheel.transform().setLocalPosition({1, 0, 2});
        wheel.add<Probe>().label = "wheel";
        auto& p = tmpl->add<Probe>();
        p.label = "root";
        p.other = wheel;
        p.peer = wheel.get<Probe>();
        p.list = {Ref<SceneObject>(wheel), Ref<SceneObject>(*outside), Ref<SceneObject>(*tmpl)};
        p.updates = 42;
        tmpl->transform().setLocalPosition({0, 5, 0});
    }
};

} // namespace

TEST(Spawn, RemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
    Fixture f;
    journal().clear();
    SceneObject& car = f.w.spawn(*f.tmpl);
    ASSERT_EQ(car.transform().childCount(), 1u);
    SceneObject& wheel = car.transform().child(0).object();
    auto* p = car.get<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->label, "root");
    EXPECT_EQ(p->other.get(), &wheel);
    EXPECT_EQ(p->peer.get(), wheel.get<Probe>());
    ASSERT_EQ(p->list.size(), 3u);
    EXPECT_EQ(p->list[0].get(), &wheel);
    EXPECT_EQ(p->list[1].get(), f.outside); // outside the template: kept
    EXPECT_EQ(p->list[2].get(), &car);
    EXPECT_EQ(p->updates, 0); // run-time fields start at their defaults
    // onCreate and onEnable ran inside spawn; onStart waits for the frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Car.create", "Car.enable", "Wheel.create", "Wheel.enable"}));
    // The template itself is untouched and switched off.
    EXPECT_FALSE(f.tmpl->activeInHierarchy());
    EXPECT_EQ(f.tmpl->get<Probe>()->other.get(), &f.tmpl->transform().child(0).object());
    EXPECT_EQ(f.w.find("Car"), &car);
}

TEST(Spawn, KeepsTemplateLocalPlacementUnderAParent) {
    Fixture f;
    SceneObject& stand = f.w.create("Stand");
    stand.transform().setPosition({10, 0, 0});
    stand.transform().setRotation(Quat::euler(0, 90, 0));
    SceneObject& car = f.w.spawn(*f.tmpl, &stand);
    EXPECT_EQ(car.transform().parent(), &stand.transform());
    EXPECT_EQ(car.transform().localPosition(), (Vec3{0, 5, 0}));
    const Vec3 wheelWorld = car.transform().child(0).position();
    // Local (1, 0, 2) under a 90° yaw: +z goes to +x, +x goes to −z.
    EXPECT_NEAR(wheelWorld.x, 12, 1e-4);
    EXPECT_NEAR(wheelWorld.y, 5, 1e-4);
    EXPECT_NEAR(wheelWorld.z, -1, 1e-4);
}

TEST(Spawn, CopyOfTemplateWithSwitchedOffChildDefersItsCreate) {
    Fixture f;
    f.tmpl->transform().child(0).object().setActive(false);
    journal().clear();
    SceneObject& car = f.w.spawn(*f.tmpl);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Car.create", "Car.enable"}));
    journal().clear();
    car.transform().child(0).object().setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Wheel.create", "Wheel.enable"}));
}
