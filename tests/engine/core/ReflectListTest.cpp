/*
 * Checks that the ZW_FIELDS and ZW_METHODS lists hand a component's members on under the right
 * names. Dial and Lamp list their members in reflect(), and Recorder, a Reflect that only notes
 * names and addresses, shows which member each name reaches. The second test adds both types to a
 * TypeRegistry, looks them up by name and calls their listed methods on objects of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

using namespace zw;

namespace {

class Dial : public Component {
    ZW_COMPONENT(Dial)
public:
    std::int32_t level = 3;
    float needle = 0.5f;
    float second_ = 2; // stored under a name of its own
    std::string caption = "rpm";
    Vec3 pivot;
    // Not listed in reflect(), so the field test must not see it; the method test reads it to tell
    // which calls arrived.
    int taps = 0;

    void Tap() { ++taps; }
    void Add(std::int32_t n) { taps += n; }
    void reflect(Reflect& r) override {
        ZW_FIELDS(r, level, needle);
        // The lists use each member's own name, so a field with a different stored name needs its
        // own call. Its place between the two lists fixes its place in the visiting order.
        r.field("secondNeedle", second_);
        ZW_FIELDS(r, caption, pivot);
        ZW_METHODS(r, Dial, Tap, Add);
    }
};

class Lamp : public Component {
    ZW_COMPONENT(Lamp)
public:
    bool lit = false;
    void Toggle() { lit = !lit; }
    void reflect(Reflect& r) override {
        ZW_FIELDS(r, lit);
        ZW_METHODS(r, Lamp, Toggle);
    }
};

// Records each field's name and the member it reached, in visiting order.
class Recorder final : public Reflect {
public:
    std::vector<std::pair<std::string, const void*>> seen;
    void visit(const char* n, bool& v) override { note(n, &v); }
    void visit(const char* n, std::int32_t& v) override { note(n, &v); }
    void visit(const char* n, float& v) override { note(n, &v); }
    void visit(const char* n, std::string& v) override { note(n, &v); }
    void visit(const char* n, Vec2& v) override { note(n, &v); }
    void visit(const char* n, Vec3& v) override { note(n, &v); }
    void visit(const char* n, Color& v) override { note(n, &v); }
    void visitRef(const char* n, RefBase& v, const RefType&) override { note(n, &v); }
    void visitAsset(const char* n, AssetHandle& v, const char*) override { note(n, &v); }
    // A struct arrives as a callback and a vector as an accessor, so there is no member address to
    // note.
    void visitStruct(const char* n, const std::function<void(Reflect&)>&) override { note(n, nullptr); }
    void visitVector(const char* n, VectorAccess&) override { note(n, nullptr); }

private:
    void note(const char* n, const void* at) { seen.emplace_back(n, at); }
};

} // namespace

TEST(ReflectList, FieldsAreVisitedInListOrderUnderTheirOwnNames) {
    Dial d;
    Recorder rec;
    d.reflect(rec);
    // Addresses are compared rather than values, so a name tied to the wrong member fails even if
    // both hold the same value.
    const std::vector<std::pair<std::string, const void*>> want = {
        {"level", &d.level},     {"needle", &d.needle}, {"secondNeedle", &d.second_},
        {"caption", &d.caption}, {"pivot", &d.pivot},
    };
    EXPECT_EQ(rec.seen, want);
}

TEST(ReflectList, ListedMethodsAreReachableByNameForEachTypeAddedTogether) {
    TypeRegistry registry;
    registry.add<Dial, Lamp>();
    const TypeInfo* dial = registry.find("Dial");
    const TypeInfo* lamp = registry.find("Lamp");
    ASSERT_NE(dial, nullptr);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(dial->methods.size(), 2u);

    Dial d;
    EXPECT_TRUE(dial->methods.at("Tap")(d, {}));
    EXPECT_TRUE(dial->methods.at("Add")(d, std::int32_t{5}));
    // Tap adds 1 and Add adds the 5 passed to it.
    EXPECT_EQ(d.taps, 6);

    Lamp l;
    EXPECT_TRUE(lamp->methods.at("Toggle")(l, {}));
    EXPECT_TRUE(l.lit);
    EXPECT_FALSE(lamp->methods.at("Toggle")(d, {})) << "a Lamp method refuses a Dial";
}
