/*
 * Turns the physics settings JSON into layer names, a collision matrix and a sleep time. loadFile
 * reads the text and hands it to parse, which checks every key and value and stops at the first
 * problem with a message that starts with the file name. Results gather in a separate object that
 * replaces this one only at the end, so a failed load changes nothing.
 */
#include "engine/physics/PhysicsSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace zw {

namespace {

// One side of an "ignore" pair: a layer number or a name from "layers".
std::optional<int> layerOf(const nlohmann::json& side, const LayerNames& names, std::string* error) {
    if (side.is_string()) return names.layerByName(side.get_ref<const std::string&>(), error);
    // A fraction is refused, even a whole one such as 8.0.
    if (!side.is_number_integer()) {
        if (error) *error = "must be a pair of layer names or numbers";
        return std::nullopt;
    }
    // Read as 64 bits so the range is checked before narrowing; 4294967296 cast straight to a
    // 32-bit int would become 0 and pass.
    const auto layer = side.get<std::int64_t>();
    if (layer < 0 || layer >= kLayerCount) {
        if (error) *error = "names a layer outside 0-31";
        return std::nullopt;
    }
    return static_cast<int>(layer);
}

} // namespace

bool PhysicsSettings::loadFile(const std::string& path, std::string* error) {
    // Checked first: opening a pipe under that name would wait for a writer.
    std::error_code ec;
    // The error_code form does not throw; a missing path simply counts as not a regular file.
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = path + ": not a readable file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot read the file";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, error);
}

bool PhysicsSettings::parse(const std::string& text, const std::string& fileName, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = fileName + ": " + what;
        return false;
    };
    // With exceptions off, bad JSON comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object()) return fail("expected an object with \"layers\" and \"ignore\"");
    // Unknown keys are errors, so a misspelt "ignored" is reported rather than silently having no
    // effect. The quoted key is cut to 40 bytes.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "layers" && it.key() != "ignore" && it.key() != "sleepAfter") return fail("unknown key \"" + it.key().substr(0, 40) + "\"");

    // Starts from the defaults, so a key absent from the file resets its setting instead of
    // keeping the earlier value.
    PhysicsSettings next;
    // Must come before "ignore", whose names are looked up in this table; the order of the keys in
    // the file does not matter.
    if (auto it = doc.find("layers"); it != doc.end()) {
        if (!it->is_object()) return fail("\"layers\" must map names to layer numbers");
        for (auto entry = it->begin(); entry != it->end(); ++entry) {
            const std::string where = "\"layers\"." + entry.key().substr(0, 40);
            if (!entry->is_number_integer()) return fail(where + " must be a layer number");
            const auto layer = entry->get<std::int64_t>();
            std::string why;
            if (layer < 0 || layer >= kLayerCount) return fail(where + " names a layer outside 0-31");
            if (!next.layers.add(entry.key(), static_cast<int>(layer), &why)) return fail("\"layers\": " + why);
        }
    }
    if (auto it = doc.find("ignore"); it != doc.end()) {
        if (!it->is_array()) return fail("\"ignore\" must be a list of [layer, layer] pairs");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& pair = (*it)[i];
            const std::string where = "\"ignore\"[" + std::to_string(i) + "] ";
            if (!pair.is_array() || pair.size() != 2) return fail(where + "must be a pair of layer names or numbers");
            std::string why;
            const std::optional<int> a = layerOf(pair[0], next.layers, &why);
            if (!a) return fail(where + why);
            const std::optional<int> b = layerOf(pair[1], next.layers, &why);
            if (!b) return fail(where + why);
            // With "car" as 8, the pair ["car", 10] turns off collisions between layers 8 and 10.
            // Pairs not listed stay on.
            next.matrix.set(*a, *b, false);
        }
    }
    if (auto it = doc.find("sleepAfter"); it != doc.end()) {
        // Both ends are allowed and whole numbers count, so 0.05 and 10 pass while 0 is refused.
        if (!it->is_number() || !(it->get<double>() >= 0.05 && it->get<double>() <= 10))
            return fail("\"sleepAfter\" must be a number of seconds from 0.05 to 10");
        next.sleepAfter = it->get<float>();
    }
    *this = next;
    return true;
}

} // namespace zw
