/*
 * Covers two things that scene loading relies on: the physics component types can be created by
 * name, and a spawned copy of an object keeps its collider and body fields. The second is tested
 * by behaviour, with a component that changes both fields from inside a trigger hook while a car
 * passes through the copy. The original stands out of the car's path and must stay untouched.
 */
#include "PhysicsFixture.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/register.h"

namespace zw::test {
namespace {

TEST(PhysicsRegisterTest, SceneFilesCanNameThePhysicsTypes) {
    TypeRegistry registry;
    registerPhysicsTypes(registry);
    for (const char* name : {"RigidBody", "Collider", "PhysicsWheel"}) {
        const TypeInfo* info = registry.find(name);
        // Has to be an ASSERT, as info is dereferenced on the next line.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_STREQ(info->create()->typeName(), name);
    }
}

using SpawnTest = PhysicsTest;

// A standing figure (kinematic trigger) knocked down by a car: its body turns dynamic and its
// collider solid inside the trigger hook, and it falls. A spawned copy behaves the same.
class Figure : public Component {
    ZW_COMPONENT(Figure)
public:
    int hits = 0;
    void onTriggerEnter(Collider& other) override {
        // Contacts with anything but the car neither count as hits nor knock the figure down.
        if (other.object().name() != "Car") return;
        ++hits;
        get<RigidBody>()->isKinematic = false;
        get<Collider>()->isTrigger = false;
    }
};

TEST_F(SpawnTest, KnockedDownFigureFallsAndCopiesKeepTheirFields) {
    ground();
    SceneObject& original = box("Figure", {0, 1.5f, 0}, {0.5f, 1, 0.5f}, true);
    body(original, 50, true);
    original.add<Figure>();
    // Ten units to the side of the original, so the car, driving along x = 10, meets the copy
    // alone.
    SceneObject& copy = world.spawn(original, {10, 1.5f, 0}, Quat::identity());
    ASSERT_TRUE(copy.get<Collider>()->isTrigger);
    ASSERT_TRUE(copy.get<RigidBody>()->isKinematic);
    EXPECT_EQ(copy.get<RigidBody>()->mass, 50);

    SceneObject& car = box("Car", {10, 1.5f, -4}, {1, 1, 1});
    RigidBody& rb = body(car, 1000);
    // Without gravity the car keeps its height of 1.5 and meets the figure instead of dropping to
    // the ground first.
    rb.useGravity = false;
    rb.setVelocity({0, 0, 6});
    // The car's front starts at z = -3.5 and the figure's back is at -0.25. That gap of 3.25 takes
    // about 27 steps at speed 6, which leaves the rest of the two seconds for the fall.
    steps(100);
    EXPECT_EQ(copy.get<Figure>()->hits, 1);
    EXPECT_EQ(original.get<Figure>()->hits, 0);
    EXPECT_LT(copy.transform().position().y, 1.2f) << "fell once it turned dynamic";
    EXPECT_NEAR(original.transform().position().y, 1.5f, 1e-5f) << "the other still stands";
}

} // namespace
} // namespace zw::test
