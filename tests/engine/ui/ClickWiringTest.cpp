/*
 * Wires a button's onClick list from JSON, taps the button and checks what the named methods
 * received. wire() parses the text and lets JsonFill write it into the Button's reflected fields;
 * click() then taps and runs a frame, so wire() has to come first. Arguments travel as text in a
 * string field, which leaves turning them into the int, float or bool a method takes to the code
 * under test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Receiver.h"
#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/register.h"

using namespace zw;
using zwtest::Receiver;
using zwtest::UiFixture;

namespace {

// Fills reflected fields from JSON the way a scene file does for the fields used here: strings
// (a number or bool given for a string keeps its JSON text), "@name" refs, lists of structs.
class JsonFill final : public Reflect {
public:
    JsonFill(const nlohmann::json& j, World& w) : j_(j), w_(w) {}
    // The empty overrides leave the field as it was, even when the JSON has a value under its
    // name.
    void visit(const char*, bool&) override {}
    void visit(const char*, std::int32_t&) override {}
    void visit(const char*, float&) override {}
    void visit(const char* name, std::string& v) override {
        // The number 2.5 arrives as the text 2.5 and true as the text true, while a JSON string
        // arrives without its quotes. A missing key leaves v alone.
        if (const nlohmann::json* x = at(name)) v = x->is_string() ? x->get<std::string>() : x->dump();
    }
    void visit(const char*, Vec2&) override {}
    void visit(const char*, Vec3&) override {}
    void visit(const char*, Color&) override {}
    void visitRef(const char* name, RefBase& ref, const RefType& type) override {
        if (const nlohmann::json* x = at(name))
            if (SceneObject* o = w_.find(x->get<std::string>().substr(1))) ref.reset(type.fromObject(*o));
    }
    void visitAsset(const char*, AssetHandle&, const char*) override {}
    void visitStruct(const char* name, const std::function<void(Reflect&)>& inner) override {
        if (const nlohmann::json* x = at(name)) {
            // The nested filler takes *x as its root, so the names that inner() visits are looked
            // up inside the nested object.
            JsonFill sub(*x, w_);
            inner(sub);
        }
    }
    void visitVector(const char* name, VectorAccess& elements) override {
        const nlohmann::json* x = at(name);
        if (!x) return;
        // Sizing to the JSON array means a second wire() replaces the list instead of adding to
        // it. An absent key keeps the old list.
        elements.resize(x->size());
        for (std::size_t i = 0; i < x->size(); ++i) {
            JsonFill sub((*x)[i], w_);
            elements.element(i, sub);
        }
    }

private:
    const nlohmann::json* at(const char* name) const {
        if (*name == 0) return &j_; // vector elements come unnamed
        // find() on a JSON value that is not an object gives end(), so that counts as absent too.
        auto it = j_.find(name);
        return it == j_.end() ? nullptr : &*it;
    }
    // Neither is owned: the JSON and the world must outlive the filler. Sub-fillers point into the
    // same document, which wire() keeps as a local until the fill is done.
    const nlohmann::json& j_;
    World& w_;
};

// Members are set up in declaration order, so loader must stay above receiver, which is added to
// it.
struct WiringFixture : UiFixture {
    SceneObject& loader = w.create("Loader");
    Receiver& receiver = loader.add<Receiver>();
    SceneObject& panel = w.create("Panel");
    SceneObject& b = button("Go", {0, 0}, {100, 100});

    WiringFixture() {
        // The registry is global and this runs for each fixture, so adding the same type again
        // must do no harm.
        TypeRegistry::global().add<Receiver>();
        registerUiTypes();
    }
    void wire(const char* json) {
        const nlohmann::json j = nlohmann::json::parse(json);
        JsonFill fill(j, w);
        b.get<Button>()->reflect(fill);
    }
    void click() {
        // (50, 50) is the centre of the 100 by 100 button. The wired calls have run once frame()
        // returns, so tests can check right away.
        input.tap(0, {50, 50});
        frame();
    }
};

} // namespace

TEST(ClickWiring, WiredClickCallsTheMethodWithItsArgument) {
    WiringFixture f;
    f.wire(R"({"onClick": [
        {"target": "@Loader", "call": "Receiver.SetLevel", "arg": 3},
        {"target": "@Loader", "call": "Receiver.SetSpeed", "arg": 2.5},
        {"target": "@Loader", "call": "Receiver.SetName", "arg": "Level_2"},
        {"target": "@Loader", "call": "Receiver.SetFlag", "arg": true},
        {"target": "@Loader", "call": "Receiver.Count"}]})");
    ASSERT_EQ(f.b.get<Button>()->onClick.size(), 5u);
    f.click();
    EXPECT_EQ(f.receiver.level, 3);
    EXPECT_FLOAT_EQ(f.receiver.speed, 2.5f);
    EXPECT_EQ(f.receiver.name, "Level_2");
    EXPECT_TRUE(f.receiver.flag);
    EXPECT_EQ(f.receiver.count, 1);
}

TEST(ClickWiring, ArgumentsConvertToWhatTheMethodTakes) {
    struct Case {
        const char* call;
        const char* arg; // as JSON
        // The state expected after the click; -1 is what level and speed hold when no call has set
        // them.
        std::int32_t level;
        float speed;
        std::string name;
    };
    const Case cases[] = {
        {"Receiver.SetSpeed", "4", -1, 4.0f, ""},      // a whole number for a float
        {"Receiver.SetName", "7", -1, -1, "7"},        // a number for a string
        {"Receiver.SetName", "\"\"", -1, -1, ""},      // an empty string is still a string
        {"Receiver.SetLevel", "\"12\"", 12, -1, ""},   // digits in a string for an int
    };
    for (const Case& c : cases) {
        WiringFixture f;
        // A start value that no case expects, so the name check passes only if SetName ran.
        f.receiver.name = "unset";
        // For the first case this builds {"onClick": [{"target": "@Loader", "call":
        // "Receiver.SetSpeed", "arg": 4}]}. The temporary string lives until wire() returns, so
        // c_str() stays valid.
        f.wire((std::string(R"({"onClick": [{"target": "@Loader", "call": ")") + c.call + R"(", "arg": )" + c.arg + "}]}").c_str());
        f.click();
        EXPECT_EQ(f.receiver.level, c.level) << c.call << " " << c.arg;
        EXPECT_FLOAT_EQ(f.receiver.speed, c.speed) << c.call << " " << c.arg;
        // In the other cases the name is still "unset", which c.name does not hold.
        if (std::string(c.call) == "Receiver.SetName") {
            EXPECT_EQ(f.receiver.name, c.name) << c.arg;
        }
    }
}

TEST(ClickWiring, SetActiveSwitchesTheTargetObject) {
    WiringFixture f;
    f.wire(R"({"onClick": [{"target": "@Panel", "call": "SceneObject.setActive", "arg": false}]})");
    f.click();
    EXPECT_FALSE(f.panel.activeSelf());
    // The new list also has one entry, which overwrites the first, so the second click runs just
    // the call with true.
    f.wire(R"({"onClick": [{"target": "@Panel", "call": "SceneObject.setActive", "arg": true}]})");
    f.click();
    EXPECT_TRUE(f.panel.activeSelf());
}

TEST(ClickWiring, BadWiringLogsAndTheOtherCallsStillRun) {
    struct Case {
        const char* entry;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"target": "@Loader", "call": "Receiver.Launch"})", "no wirable method 'Launch'"},
        {R"({"target": "@Loader", "call": "Nobody.Count"})", "no component type 'Nobody'"},
        {R"({"target": "@Panel", "call": "Receiver.Count"})", "'Panel' has no Receiver"},
        {R"({"target": "@Loader", "call": "Receiver.SetLevel", "arg": "fast"})", "does not fit"},
        {R"({"target": "@Loader", "call": "Receiver.SetLevel"})", "does not fit"},
        {R"({"target": "@Panel", "call": "SceneObject.setActive", "arg": 2})", "is not a bool"},
        {R"({"target": "@Gone", "call": "Receiver.Count"})", "target is missing"},
        {R"({"target": "@Loader", "call": "Count"})", "expected Type.method"},
    };
    Log::setEcho(false);
    for (const Case& c : cases) {
        WiringFixture f;
        // The log is shared by all cases. Without clearing it, the "does not fit" of one case
        // could satisfy the next one, which expects the same text.
        Log::clear();
        // The bad entry goes first and a good one follows, so a count of 1 shows that the failure
        // did not end the list.
        f.wire((std::string(R"({"onClick": [)") + c.entry + R"(, {"target": "@Loader", "call": "Receiver.Count"}]})").c_str());
        f.click();
        EXPECT_TRUE(Log::contains(c.logged)) << c.entry;
        EXPECT_EQ(f.receiver.count, 1) << c.entry;
        EXPECT_TRUE(f.panel.activeSelf()) << c.entry;
    }
    // Echo is global and must be switched back on. The loop uses EXPECT and not ASSERT, so a
    // failed check still gets here.
    Log::setEcho(true);
}

TEST(ClickWiring, NonInteractableButtonRunsNoWiredCalls) {
    WiringFixture f;
    f.wire(R"({"onClick": [{"target": "@Loader", "call": "Receiver.Count"}]})");
    f.b.get<Button>()->interactable = false;
    f.click();
    f.b.get<Button>()->click(); // not from code either
    EXPECT_EQ(f.receiver.count, 0);
}
