// The World's lookup lists: live components by type and objects by tag follow every change
// without a walk of the scene.
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/World.h"

using namespace zw;
using zwtest::Probe;

namespace {

class Marker : public Component {
    ZW_COMPONENT(Marker)
};
// Found through its base type's list too.
class SpecialMarker : public Marker {
    ZW_COMPONENT(SpecialMarker)
};

template <class T>
std::vector<std::string> liveNames(World& w) {
    std::vector<std::string> out;
    for (T* c : w.live<T>()) out.push_back(c->object().name());
    return out;
}

using Names = std::vector<std::string>;

TEST(WorldIndex, LiveComponentsFollowSwitchesAndDestroys) {
    World w;
    auto& a = w.create("a");
    a.add<Marker>();
    EXPECT_EQ(liveNames<Marker>(w), Names{"a"}) << "built from the scene on first use";

    auto& parent = w.create("parent");
    auto& b = w.create("b", &parent);
    Marker& bm = b.add<Marker>();
    w.create("c").add<SpecialMarker>();
    EXPECT_EQ(liveNames<Marker>(w), (Names{"a", "b", "c"}));
    EXPECT_EQ(liveNames<SpecialMarker>(w), Names{"c"});

    bm.setEnabled(false);
    EXPECT_EQ(liveNames<Marker>(w), (Names{"a", "c"}));
    bm.setEnabled(true);
    EXPECT_EQ(liveNames<Marker>(w), (Names{"a", "b", "c"})) << "back in creation order";

    // Off and on again before anything looks: listed once.
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(liveNames<Marker>(w), (Names{"a", "b", "c"}));
    parent.setActive(false);
    EXPECT_EQ(liveNames<Marker>(w), (Names{"a", "c"}));
    parent.setActive(true);

    w.destroy(a);
    w.destroy(*b.get<Marker>());
    EXPECT_EQ(liveNames<Marker>(w).size(), 3u) << "still there until the frame ends";
    w.frame(1 / 60.f);
    EXPECT_EQ(liveNames<Marker>(w), Names{"c"});

    // Torn down without hooks (a scene switch, destroyImmediate) leaves the lists too.
    SceneObject& tmpl = w.build("tmpl", nullptr, World::Build::Template);
    tmpl.add<Marker>();
    EXPECT_EQ(liveNames<Marker>(w), Names{"c"}) << "templates are never live";
    SceneObject& copy = w.spawn(tmpl);
    EXPECT_EQ(liveNames<Marker>(w), (Names{"c", "tmpl"}));
    w.destroyImmediate(copy);
    EXPECT_EQ(liveNames<Marker>(w), Names{"c"});
    w.switchScene("next", 1, {});
    EXPECT_TRUE(w.live<Marker>().empty());
}

TEST(WorldIndex, ComponentDisabledBeforeAnyLookIsNotListed) {
    World w;
    EXPECT_TRUE(w.live<Probe>().empty()); // the list exists before anything joins
    auto& o = w.build("pending", nullptr, World::Build::Pending);
    o.add<Probe>().setEnabled(false);
    w.awaken(o);
    EXPECT_TRUE(w.live<Probe>().empty());
    o.get<Probe>()->setEnabled(true);
    ASSERT_EQ(w.live<Probe>().size(), 1u);
    EXPECT_EQ(w.live<Probe>().front(), o.get<Probe>());
}

TEST(WorldIndex, FindWithTagFollowsRetagsSwitchesAndDestroys) {
    World w;
    auto& a = w.create("a");
    auto& b = w.create("b");
    auto& child = w.create("child", &b);
    a.setTag("Car");
    child.setTag("Car");
    EXPECT_EQ(w.findWithTag("Car"), (std::vector<SceneObject*>{&a, &child}));
    b.setActive(false);
    EXPECT_EQ(w.findWithTag("Car"), std::vector<SceneObject*>{&a});
    b.setActive(true);
    a.setTag("Crate");
    EXPECT_EQ(w.findWithTag("Car"), std::vector<SceneObject*>{&child});
    EXPECT_EQ(w.findWithTag("Crate"), std::vector<SceneObject*>{&a});
    w.destroy(b);
    w.frame(1 / 60.f);
    EXPECT_TRUE(w.findWithTag("Car").empty());

    // A tag given while the object is being built counts once it joins.
    auto& built = w.build("built", nullptr, World::Build::Pending);
    built.setTag("Car");
    EXPECT_TRUE(w.findWithTag("Car").empty());
    w.awaken(built);
    EXPECT_EQ(w.findWithTag("Car"), std::vector<SceneObject*>{&built});
    EXPECT_EQ(w.findWithTag("Untagged").size(), 0u) << "a and built are tagged";
}

} // namespace
