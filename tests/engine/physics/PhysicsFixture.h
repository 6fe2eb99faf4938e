// A World with physics, stepped one physics step per frame, and builders for small scenes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWheel.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace zw::test {

// Records the contact hooks its object receives, by the other side's object name.
class ContactProbe : public Component {
    // Naming the other side by its object lets a test compare whole lists. An object that enters
    // twice is listed twice, so the lists also show repeats.
    ZW_COMPONENT(ContactProbe)
public:
    std::vector<std::string> triggers, collisions;
    // Filled in the same call as collisions, so contacts[i] belongs to collisions[i].
    std::vector<Contact> contacts;
    void onTriggerEnter(Collider& other) override { triggers.push_back(other.object().name()); }
    void onCollisionEnter(const Contact& c) override {
        collisions.push_back(c.collider->object().name());
        contacts.push_back(c);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    World world;
    // Must stay declared after world: members are initialised in declaration order, and this one
    // calls world.addSystem.
    PhysicsWorld& physics = world.addSystem<PhysicsWorld>();

    // Each frame advances 0.02 s, so steps(50) simulates one second.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(0.02f);
    }

    // pos is local to parent when one is given and a world position otherwise. size holds full
    // edge lengths: a box of size 1 at x = 5.4 begins at 4.9. No RigidBody is added, so the
    // collider stays static until body() is called on the object or on a parent.
    SceneObject& box(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false, SceneObject* parent = nullptr) {
        SceneObject& o = world.create(name, parent);
        if (parent) o.transform().setLocalPosition(pos);
        else o.transform().setPosition(pos);
        auto& c = o.add<Collider>();
        c.shape = ColliderShape::Box;
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    SceneObject& sphere(const std::string& name, const Vec3& pos, float radius, bool trigger = false) {
        SceneObject& o = world.create(name);
        o.transform().setPosition(pos);
        auto& c = o.add<Collider>();
        c.shape = ColliderShape::Sphere;
        c.radius = radius;
        c.isTrigger = trigger;
        return o;
    }
    // Goes on an object that already exists, often one made by box() or sphere(). The returned
    // reference lets a test change further fields, such as useGravity, before the first step.
    RigidBody& body(SceneObject& o, float mass = 1, bool kinematic = false) {
        auto& rb = o.add<RigidBody>();
        rb.mass = mass;
        rb.isKinematic = kinematic;
        return rb;
    }
    // A flat static ground whose top is at y = 0: a triangle-mesh strip of 20 × 20 tiles.
    SceneObject& ground(float halfWidth = 50, float length = 200, const std::string& name = "Ground") {
        SceneObject& g = world.create(name);
        auto& c = g.add<Collider>();
        c.shape = ColliderShape::Mesh;
        const int tiles = 20;
        for (int i = 0; i <= tiles; ++i) {
            // length is a float, so length * i / tiles keeps its fraction. With length 200, i = 0
            // gives -100, i = 1 gives -90 and i = 20 gives 100.
            const float z = -length / 2 + length * i / tiles;
            c.vertices.push_back({-halfWidth, 0, z});
            c.vertices.push_back({halfWidth, 0, z});
        }
        for (int i = 0; i < tiles; ++i) {
            // Row i holds vertices 2i (left) and 2i + 1 (right), so a and b are the near edge and
            // d and e the far one. The last tile, i = 19, ends at e = 41, the last of the 42
            // vertices. Both triangles are wound so that the cross product of their edges points
            // up (+y); keep that order when changing them.
            const int a = 2 * i, b = a + 1, d = a + 2, e = a + 3;
            c.triangles.insert(c.triangles.end(), {a, d, b, b, d, e});
        }
        return g;
    }
};

} // namespace zw::test
