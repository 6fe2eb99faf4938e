// Every committed scene and template writes its enumerations by name ("shape": "Box"): the
// loader takes numbers too, but a number says nothing to whoever reads or edits the file, and
// breaks silently when an enumeration gains a value in the middle. The walk uses each
// component's own reflection, so a new enum field is covered without a list to keep.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace {

using nlohmann::json;

// Walks a component's reflected fields beside its JSON entry and notes every enum field that the
// entry gives as a number. An empty field name stands for the entry itself (a vector's element).
class NumberedEnums final : public zw::Reflect {
public:
    NumberedEnums(const json& entry, std::string where, std::vector<std::string>& found)
        : entry_(entry), where_(std::move(where)), found_(found) {}

    void visit(const char*, bool&) override {}
    void visit(const char*, std::int32_t&) override {}
    void visit(const char*, float&) override {}
    void visit(const char*, std::string&) override {}
    void visit(const char*, zw::Vec2&) override {}
    void visit(const char*, zw::Vec3&) override {}
    void visit(const char*, zw::Color&) override {}
    void visitRef(const char*, zw::RefBase&, const zw::RefType&) override {}
    void visitAsset(const char*, zw::AssetHandle&, const char*) override {}

    void visitEnum(const char* name, std::int32_t&, const zw::EnumNames& names) override {
        const json* j = at(name);
        if (j && j->is_number() && !names.empty()) found_.push_back(where_ + path(name) + " = " + j->dump());
    }
    void visitStruct(const char* name, const std::function<void(zw::Reflect&)>& inner) override {
        const json* j = at(name);
        if (!j || !j->is_object()) return;
        NumberedEnums sub(*j, where_ + path(name), found_);
        inner(sub);
    }
    void visitVector(const char* name, zw::VectorAccess& elements) override {
        const json* j = at(name);
        if (!j || !j->is_array()) return;
        elements.resize(j->size());
        for (std::size_t i = 0; i < j->size(); ++i) {
            NumberedEnums sub((*j)[i], where_ + path(name) + "[" + std::to_string(i) + "]", found_);
            elements.element(i, sub);
        }
    }

private:
    const json* at(const char* name) const {
        if (!*name) return &entry_;
        if (!entry_.is_object()) return nullptr;
        auto it = entry_.find(name);
        return it == entry_.end() ? nullptr : &*it;
    }
    static std::string path(const char* name) { return *name ? std::string(".") + name : std::string(); }

    const json& entry_;
    std::string where_;
    std::vector<std::string>& found_;
};

void checkComponent(const std::string& type, const json& entry, const std::string& where, std::vector<std::string>& found,
                    std::vector<std::string>& unknown) {
    const zw::TypeInfo* info = zw::TypeRegistry::global().find(type);
    if (!info) {
        unknown.push_back(where + ": " + type);
        return;
    }
    const std::unique_ptr<zw::Component> c = info->create();
    NumberedEnums walk(entry, where + " " + type, found);
    c->reflect(walk);
}

void checkObject(const json& o, const std::string& where, std::vector<std::string>& found, std::vector<std::string>& unknown) {
    if (!o.is_object()) return;
    const std::string here = where + "/" + o.value("name", std::string("?"));
    if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
        for (const json& c : *comps)
            if (c.is_object() && c.contains("type") && c["type"].is_string())
                checkComponent(c["type"].get<std::string>(), c, here, found, unknown);
    // "Type.field": value on a template instance is read as that component's field.
    if (auto set = o.find("set"); set != o.end() && set->is_object())
        for (auto it = set->begin(); it != set->end(); ++it) {
            const std::string& key = it.key();
            const std::size_t dot = key.find('.');
            if (dot == std::string::npos) continue;
            json one = json::object();
            one[key.substr(dot + 1)] = it.value();
            checkComponent(key.substr(0, dot), one, here + " set", found, unknown);
        }
    if (auto kids = o.find("children"); kids != o.end() && kids->is_array())
        for (const json& k : *kids) checkObject(k, here, found, unknown);
}

TEST(EnumNamesInAssets, EveryCommittedSceneAndTemplateNamesItsEnumerations) {
    vehicle_test::registerAllOnce();
    const std::filesystem::path assets = ZEDWAY_ASSETS_DIR;
    std::vector<std::string> found, unknown;
    int files = 0;
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(assets / folder)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            const json doc = json::parse(in, nullptr, false);
            const std::string rel = std::filesystem::relative(e.path(), assets).string();
            ASSERT_FALSE(doc.is_discarded()) << rel << " is not JSON";
            ++files;
            if (auto objs = doc.find("objects"); objs != doc.end() && objs->is_array())
                for (const json& o : *objs) checkObject(o, rel + ":", found, unknown);
        }
    }
    EXPECT_GT(files, 40) << "the walk found the scenes and templates";
    EXPECT_TRUE(unknown.empty()) << "component types the registry does not know (the walk would miss their fields): "
                                 << ::testing::PrintToString(unknown);
    std::string list;
    for (const std::string& f : found) list += "\n  " + f;
    EXPECT_TRUE(found.empty()) << found.size() << " enum fields written as numbers; write the value's name:" << list;
}

// The walk itself: a number is found in a field, a vector's struct element and a "set", a name
// is not, and a plain whole-number field is left alone.
TEST(EnumNamesInAssets, TheWalkFindsNumbersWhereverTheLoaderReadsAnEnum) {
    vehicle_test::registerAllOnce();
    const json obj = json::parse(R"({"name": "Root", "components": [
        {"type": "Collider", "shape": 0},
        {"type": "Animator", "channels": [{"child": "A", "motion": "Swing"}, {"child": "B", "motion": 2}]}],
      "children": [{"name": "Kid", "template": "ui/Button", "set": {"TextLabel.alignment": 4, "TextLabel.fontSize": 28},
                    "components": [{"type": "Collider", "shape": "Box"}]}]})");
    std::vector<std::string> found, unknown;
    checkObject(obj, "f:", found, unknown);
    EXPECT_TRUE(unknown.empty());
    EXPECT_EQ(found, (std::vector<std::string>{"f:/Root Collider.shape = 0", "f:/Root Animator.channels[1].motion = 2",
                                               "f:/Root/Kid set TextLabel.alignment = 4"}));
}

} // namespace
