// The windowed distance culler against the plain pass over every object: the same objects on
// after every pass while the centre sweeps back and forth, objects move while on, some are
// destroyed and some are added.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/race/DistanceCuller.h"

namespace {

TEST(DistanceCuller, SwitchesTheSameObjectsAsAPassOverEveryObject) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        zw::World world;
        zw::Random rnd(seed);
        std::vector<zw::SceneObject*> objects;
        for (int i = 0; i < 300; ++i) {
            zw::SceneObject& o = world.create("Item");
            o.transform().setPosition({rnd.range(-5.0f, 5.0f), 0, rnd.range(0.0f, 2000.0f)});
            objects.push_back(&o);
        }
        DistanceCuller culler;
        const float distance = 100;
        auto source = [&](const std::function<void(zw::SceneObject&)>& each) {
            for (zw::SceneObject* o : objects)
                if (o) each(*o);
        };
        std::size_t lookedAt = 0;
        float centre = 0;
        for (int pass = 0; pass < 600; ++pass) {
            // Sweeps up the track and back, with now and then a jump.
            centre += pass < 300 ? 7.0f : -5.0f;
            if (pass % 97 == 0) centre = rnd.range(0.0f, 2000.0f);
            // What is on may move (a shambling zombie, a crate pushed along).
            for (zw::SceneObject* o : objects)
                if (o && o->activeSelf() && rnd.value() < 0.3f) {
                    zw::Vec3 p = o->transform().position();
                    p.z += rnd.range(-3.0f, 3.0f);
                    o->transform().setPosition(p);
                }
            if (pass % 50 == 7) { // one destroyed
                const int k = rnd.range(0, static_cast<int>(objects.size()));
                if (objects[k]) world.destroy(*objects[k]);
                objects[k] = nullptr;
            }
            if (pass % 80 == 11) { // one added
                zw::SceneObject& o = world.create("Late");
                o.transform().setPosition({0, 0, rnd.range(0.0f, 2000.0f)});
                objects.push_back(&o);
            }
            world.frame(1.0f / 60); // due destroys happen
            std::size_t alive = 0;
            for (zw::SceneObject* o : objects) alive += o ? 1 : 0;
            culler.pass(alive, source, centre, distance);
            lookedAt += culler.lookedAt();
            for (zw::SceneObject* o : objects) {
                if (!o) continue;
                const bool want = std::fabs(o->transform().position().z - centre) < distance;
                ASSERT_EQ(o->activeSelf(), want) << "pass " << pass << ", object at z " << o->transform().position().z
                                                 << ", centre " << centre;
            }
        }
        // Most passes look at the objects near the centre only: about a tenth of them here.
        EXPECT_LT(lookedAt, 600u * 300u / 3);
    }
}

} // namespace
