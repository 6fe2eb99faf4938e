// Helpers for tests of the class-wide player state: a private data folder per test, a guard
// that puts every class-wide field back afterwards, and readable dumps of reflected fields.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/io/App.h"
#include "game/profile/GlobalParameters.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/PlayerInformation.h"

namespace zwtest {

using ReflectFn = std::function<void(zw::Reflect&)>;

// Walks the plain fields (bool, int32, float, string, references) of a reflected block. The
// kinds a state block never holds are ignored.
class PlainVisitor : public zw::Reflect {
public:
    void visit(const char*, zw::Vec2&) override {}
    void visit(const char*, zw::Vec3&) override {}
    void visit(const char*, zw::Color&) override {}
    void visitRef(const char*, zw::RefBase&, const zw::RefType&) override {}
    void visitAsset(const char*, zw::AssetHandle&, const char*) override {}
    void visitStruct(const char*, const std::function<void(zw::Reflect&)>&) override {}
    void visitVector(const char*, zw::VectorAccess&) override {}
};

// "NAME=value" per field, in reflect order; bools read true/false, references "ref:null" or
// "ref:set".
class Dumper final : public PlainVisitor {
public:
    std::vector<std::string> lines;
    void visit(const char* n, bool& v) override { add(n, v ? "true" : "false"); }
    void visit(const char* n, std::int32_t& v) override { add(n, std::to_string(v)); }
    void visit(const char* n, float& v) override {
        std::ostringstream s;
        s << v;
        add(n, s.str());
    }
    void visit(const char* n, std::string& v) override { add(n, "\"" + v + "\""); }
    void visitRef(const char* n, zw::RefBase& r, const zw::RefType&) override { add(n, r ? "ref:set" : "ref:null"); }

private:
    void add(const char* n, const std::string& v) { lines.push_back(std::string(n) + "=" + v); }
};

template <class T>
    requires zw::detail::HasReflect<T>
std::vector<std::string> dump(T& obj) {
    Dumper d;
    obj.reflect(d);
    return d.lines;
}
inline std::vector<std::string> dump(const ReflectFn& fn) {
    Dumper d;
    fn(d);
    return d.lines;
}

// Field names only, in reflect order.
class NameLister final : public PlainVisitor {
public:
    std::vector<std::string> names;
    void visit(const char* n, bool&) override { names.emplace_back(n); }
    void visit(const char* n, std::int32_t&) override { names.emplace_back(n); }
    void visit(const char* n, float&) override { names.emplace_back(n); }
    void visit(const char* n, std::string&) override { names.emplace_back(n); }
    void visitRef(const char* n, zw::RefBase&, const zw::RefType&) override { names.emplace_back(n); }
};

// Gives every field a value of its own, derived from `seed` and the field's position, so a copy
// that swaps two fields or misses one shows up. Bools alternate with the position and the seed.
class Distinct final : public PlainVisitor {
public:
    explicit Distinct(std::int32_t seed) : seed_(seed) {}
    void visit(const char*, bool& v) override { v = ((i_++ + seed_) % 2) == 0; }
    void visit(const char*, std::int32_t& v) override { v = seed_ * 1000 + i_++; }
    void visit(const char*, float& v) override { v = static_cast<float>(seed_ * 1000 + i_++) + 0.5f; }
    void visit(const char*, std::string& v) override { v = "s" + std::to_string(seed_ * 1000 + i_++); }

private:
    std::int32_t seed_;
    std::int32_t i_ = 0;
};

inline void fillDistinct(const ReflectFn& fn, std::int32_t seed) {
    Distinct d(seed);
    fn(d);
}

// New values for PlayerInfo's data fields only: the two flags and the car templates, which no
// save or load touches, keep theirs.
inline void scramblePlayerData(std::int32_t seed) {
    const bool developerMode = PlayerInfo::DEVELOPER_MODE;
    const bool mobileControl = PlayerInfo::MOBILE_CONTROL;
    fillDistinct(reflectPlayerInfo, seed);
    PlayerInfo::DEVELOPER_MODE = developerMode;
    PlayerInfo::MOBILE_CONTROL = mobileControl;
}

// Saves every field of a class-wide block and writes it back later.
class Snapshot {
public:
    explicit Snapshot(ReflectFn fn) : fn_(std::move(fn)) {
        Saver s(values_);
        fn_(s);
    }
    void restore() {
        Restorer r(values_);
        fn_(r);
    }

private:
    using Value = std::variant<bool, std::int32_t, float, std::string, zw::Handle>;
    class Saver final : public PlainVisitor {
    public:
        explicit Saver(std::vector<Value>& out) : out_(out) {}
        void visit(const char*, bool& v) override { out_.emplace_back(v); }
        void visit(const char*, std::int32_t& v) override { out_.emplace_back(v); }
        void visit(const char*, float& v) override { out_.emplace_back(v); }
        void visit(const char*, std::string& v) override { out_.emplace_back(v); }
        void visitRef(const char*, zw::RefBase& r, const zw::RefType&) override { out_.emplace_back(r.handle); }

    private:
        std::vector<Value>& out_;
    };
    class Restorer final : public PlainVisitor {
    public:
        explicit Restorer(std::vector<Value>& in) : in_(in) {}
        void visit(const char*, bool& v) override { v = std::get<bool>(in_[i_++]); }
        void visit(const char*, std::int32_t& v) override { v = std::get<std::int32_t>(in_[i_++]); }
        void visit(const char*, float& v) override { v = std::get<float>(in_[i_++]); }
        void visit(const char*, std::string& v) override { v = std::get<std::string>(in_[i_++]); }
        void visitRef(const char*, zw::RefBase& r, const zw::RefType&) override {
            r.handle = std::get<zw::Handle>(in_[i_++]);
        }

    private:
        std::vector<Value>& in_;
        std::size_t i_ = 0;
    };

    ReflectFn fn_;
    std::vector<Value> values_;
};

// A fresh data folder for the test, and every class-wide field put back at the end, so tests
// can run in any order.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zedway-game-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        zw::App::setDataDir(dir_);
        zw::Log::clear();
    }
    void TearDown() override {
        info_.restore();
        information_.restore();
        globals_.restore();
        zw::App::setDataDir("");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::string& dir() const { return dir_; }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }
    // Names of everything in the data folder, sorted.
    std::vector<std::string> folderContents() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string dir_;
    Snapshot info_{reflectPlayerInfo};
    Snapshot information_{reflectPlayerInformation};
    Snapshot globals_{reflectGlobalParameters};
};

} // namespace zwtest
