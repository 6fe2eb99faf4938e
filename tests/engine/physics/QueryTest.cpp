/*
 * Checks overlapSphere and raycast against small scenes whose distances are worked out by hand.
 * Most scenes are queried without any step, so the query itself has to take in objects that were
 * just created, moved or switched off. Layer masks, triggers, compound bodies and an ignored body
 * are each tried on shapes that would otherwise be found. Overlap results are compared as sorted
 * object names, ray hits by collider, distance, point and normal.
 */
#include <algorithm>

#include "PhysicsFixture.h"

namespace zw::test {
namespace {

using QueryTest = PhysicsTest;

// Sorting makes the comparison independent of the order in which the query returns colliders.
// Duplicates are kept, so a collider reported twice fails the test.
std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->object().name());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(QueryTest, OverlapSphereFindsExactlyWhatItReaches) {
    // Blast of radius 5 at the origin. Shapes just inside and just outside its reach.
    box("BoxIn", {5.4f, 0, 0}, {1, 1, 1});                // near face at 4.9
    box("BoxOut", {5.6f, 0, 0}, {1, 1, 1});               // near face at 5.1
    sphere("SphereIn", {0, 5.9f, 0}, 1.0f);                // near side at 4.9
    sphere("SphereOut", {0, -6.1f, 0}, 1.0f);              // near side at 5.1
    box("CornerOut", {4.1f, 4.1f, 0}, {1, 1, 1});         // corner (3.6, 3.6) is 5.09 away
    box("Zone", {0, 0, -5.2f}, {2, 2, 1}, true).setLayer(5); // a trigger on another layer
    // The near face is at x = -4.1, well within reach; this one is here for its layer and its
    // kinematic body, not for its distance.
    SceneObject& crate = box("Crate", {-4.6f, 0, 0}, {1, 1, 1});
    crate.setLayer(12);
    body(crate, 1, true);
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 5)),
              (std::vector<std::string>{"BoxIn", "Crate", "SphereIn", "Zone"}));
    // Shifts bind tighter than |, so the mask holds bits 5 and 12. BoxIn and SphereIn are in reach
    // but on neither layer.
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 5, 1u << 5 | 1u << 12)), (std::vector<std::string>{"Crate", "Zone"}));
    EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, 5, 1u << 20).empty());
}

TEST_F(QueryTest, OverlapSphereFindsLayersThatCollideWithNothing) {
    CollisionMatrix m;
    // Layer 9 now ignores all layers, itself included. The query has to go by its own mask and not
    // by the matrix.
    for (int i = 0; i < kLayerCount; ++i) m.set(9, i, false);
    physics.setCollisionMatrix(m);
    box("Loner", {1, 0, 0}, {1, 1, 1}).setLayer(9);
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 1)), std::vector<std::string>{"Loner"});
}

TEST_F(QueryTest, OverlapSphereNamesEachColliderOfACompound) {
    SceneObject& car = box("Car", {0, 0, 0}, {1, 1, 1});
    // Bumper and Roof have local positions and no RigidBody of their own, so they are parts of the
    // car's body. The query must still name the single part it touches.
    box("Bumper", {0, 0, 3}, {1, 1, 1}, false, &car);
    box("Roof", {0, 3, 0}, {1, 1, 1}, false, &car);
    body(car, 100).useGravity = false;
    // The sphere covers z from 3 to 5. Bumper spans 2.5 to 3.5, while Car ends at 0.5.
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 4}, 1)), std::vector<std::string>{"Bumper"});
    // The sphere covers y from 0.4 to 2.6, just reaching the top of Car at 0.5 and the underside
    // of Roof at 2.5.
    EXPECT_EQ(names(physics.overlapSphere({0, 1.5f, 0}, 1.1f)), (std::vector<std::string>{"Car", "Roof"}));
}

TEST_F(QueryTest, OverlapSphereSeesObjectsMovedThisFrame) {
    SceneObject& a = box("Mover", {0, 0, 0}, {1, 1, 1});
    steps(1);
    // No step follows the move, so the old place must be empty and the new one filled by the
    // query's own update.
    a.transform().setPosition({20, 0, 0});
    EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, 2).empty());
    EXPECT_EQ(names(physics.overlapSphere({20, 0, 0}, 1)), std::vector<std::string>{"Mover"});
    a.setActive(false);
    EXPECT_TRUE(physics.overlapSphere({20, 0, 0}, 1).empty());

    // A static collider carried by a parent with no physics of its own moves with the parent.
    SceneObject& rack = world.create("Rack");
    box("Shelf", {0, 1, 0}, {1, 0.2f, 1}, false, &rack);
    steps(1);
    rack.transform().setPosition({0, 0, -30});
    EXPECT_TRUE(physics.overlapSphere({0, 1, 0}, 0.5f).empty());
    EXPECT_EQ(names(physics.overlapSphere({0, 1, -30}, 0.5f)), std::vector<std::string>{"Shelf"});
}

TEST_F(QueryTest, RaycastHitsTheNearestAndSkipsWhatItIsTold) {
    ground();
    box("Zone", {0, 0.5f, 5}, {2, 1, 1}, true);
    SceneObject& wall = box("Wall", {0, 0.5f, 10}, {2, 1, 1});
    wall.setLayer(4);
    SceneObject& crate = box("Crate", {0, 0.5f, 15}, {2, 1, 1});
    RigidBody& rb = body(crate, 1, true);

    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 0.5f, 0}, {0, 0, 1}, 100, &hit));
    EXPECT_EQ(hit.collider->object().name(), "Zone") << "triggers count by default";
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // The direction has length 2 here and the hit point is still 10 - 0.5 = 9.5, so callers need
    // not normalise it. The final false leaves triggers out, which takes the ray past Zone.
    ASSERT_TRUE(physics.raycast({0, 0.5f, 0}, {0, 0, 2}, 100, &hit, kAllLayers, false));
    EXPECT_EQ(hit.collider->object().name(), "Wall");
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    // Wall has a collider but no RigidBody, so the field is empty for static hits.
    EXPECT_FALSE(hit.rigidBody);

    // Clearing bit 4 removes Wall's layer, and the ray goes on to Crate.
    ASSERT_TRUE(physics.raycast({0, 0.5f, 0}, {0, 0, 1}, 100, &hit, kAllLayers & ~(1u << 4), false));
    EXPECT_EQ(hit.collider->object().name(), "Crate");
    EXPECT_EQ(hit.rigidBody.get(), &rb);

    // The start at z = 12 lies beyond Wall, which ends at 10.5, so Crate is the one thing ahead
    // and ignoring its body leaves no hit.
    EXPECT_FALSE(physics.raycast({0, 0.5f, 12}, {0, 0, 1}, 100, &hit, kAllLayers, false, &rb)) << "its own body ignored";
    // Zone's near face is 4.5 away, just past the limit of 4.
    EXPECT_FALSE(physics.raycast({0, 0.5f, 0}, {0, 0, 1}, 4, &hit)) << "out of reach";

    // z = 50 is where two tiles of the ground mesh meet, so the ray lands on their shared edge.
    ASSERT_TRUE(physics.raycast({3, 5, 50}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(hit.collider->object().name(), "Ground");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

} // namespace
} // namespace zw::test
