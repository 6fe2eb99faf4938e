// Template files read ahead on a worker while a scene builds: the same originals and the same
// errors as reading each one when it is first needed.
#include <gtest/gtest.h>

#include "TempAssets.h"
#include "engine/core/World.h"
#include "engine/scene/SceneDesc.h"
#include "engine/scene/TemplateCache.h"

using namespace zw;

// Names come out depth first: a row's children, however deep, come before the row's next sibling,
// so deep/one precedes track/barrel. The second track/crate adds nothing, because a name keeps
// only its first place.
TEST(TemplatesAhead, ASceneNamesItsTemplatesInTheOrderTheyFirstAppear) {
    std::string err;
    auto desc = parseSceneDesc("scenes/t.json", R"({ "objects": [
        { "template": "track/crate" },
        { "name": "Row", "children": [ { "template": "track/zombie" }, { "template": "track/crate" },
                                       { "children": [ { "template": "deep/one" } ] } ] },
        { "template": "track/barrel", "name": "B" } ] })", &err);
    ASSERT_TRUE(desc) << err;
    EXPECT_EQ(TemplateCache::namedIn(*desc),
              (std::vector<std::string>{"track/crate", "track/zombie", "deep/one", "track/barrel"}));
}

// Two caches over one folder get the same paths in the same order, and only one has read ahead, so
// a difference in result points to the prefetch. Each builds into its own World, which keeps their
// originals apart.
TEST(TemplatesAhead, ReadAheadGivesTheSameOriginalsAndErrorsAsReadingOnDemand) {
    zwtest::TempAssets assets;
    assets.write("templates/good.json", R"({ "objects": [ { "name": "Good", "tag": "T", "children": [ { "name": "Kid" } ] } ] })");
    assets.write("templates/broken.json", R"({ "objects": [ { "name": )");
    assets.write("templates/two.json", R"({ "objects": [ { "name": "A" }, { "name": "B" } ] })");
    const std::vector<std::string> paths = {"good", "broken", "two", "missing", "../escape"};

    World plainWorld, aheadWorld;
    TemplateCache plain(assets.dir()), ahead(assets.dir());
    ahead.prefetch(paths);
    for (const std::string& path : paths) {
        std::string plainErr, aheadErr;
        SceneObject* a = plain.get(plainWorld, path, &plainErr);
        SceneObject* b = ahead.get(aheadWorld, path, &aheadErr);
        // Only null-ness can be compared here, since the two objects live in different worlds and
        // their pointers never match.
        EXPECT_EQ(a == nullptr, b == nullptr) << path;
        EXPECT_EQ(plainErr, aheadErr) << path;
        if (a && b) {
            EXPECT_EQ(a->name(), b->name());
            EXPECT_EQ(a->tag(), b->tag());
            EXPECT_TRUE(b->isTemplate());
            // Only good.json has a Kid, so another path that loaded in both caches would stop the
            // test here.
            ASSERT_NE(b->findChild("Kid"), nullptr);
        }
    }
    std::string err;
    SceneObject* good = ahead.get(aheadWorld, "good", &err);
    EXPECT_EQ(good, ahead.get(aheadWorld, "good", &err)) << "built once, as without reading ahead";

    // A new list replaces the old; one named and never asked for is simply dropped.
    ahead.prefetch({"two", "good"});
    ahead.prefetch({"broken"});
    // The list now holds just "broken", yet "two" with its two root objects must still be refused.
    EXPECT_EQ(ahead.get(aheadWorld, "two", &err), nullptr);
    waitForDisposals();
}
