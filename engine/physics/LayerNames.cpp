/*
 * Keeps one optional name per layer in an array indexed by layer number, where an empty string
 * marks an unnamed layer. add() keeps names unique by searching with find() before it stores, and
 * layerByName() wraps find() with an error listing the known names.
 */
#include "engine/physics/LayerNames.h"

namespace zw {

namespace {

// Quoted for a message, cut so a bad file never prints a huge line.
std::string quoted(std::string_view text) {
    constexpr std::size_t kMax = 40;
    std::string out = "\"";
    out += text.substr(0, kMax);
    if (text.size() > kMax) out += "...";
    out += "\"";
    return out;
}

} // namespace

bool LayerNames::add(std::string_view name, int layer, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (layer < 0 || layer >= kLayerCount) return fail("layer " + std::to_string(layer) + " is outside 0-31");
    if (name.empty()) return fail("a layer name is empty");
    // Repeating an identical pair passes both checks: "car" for 8 twice succeeds, while "car" for
    // 8 and then 9 fails here.
    if (auto other = find(name); other && *other != layer)
        return fail("the name " + quoted(name) + " is given to layers " + std::to_string(*other) + " and " +
                    std::to_string(layer));
    if (!names_[layer].empty() && names_[layer] != name)
        return fail("layer " + std::to_string(layer) + " is named both " + quoted(names_[layer]) + " and " + quoted(name));
    names_[layer] = std::string(name);
    return true;
}

std::optional<int> LayerNames::find(std::string_view name) const {
    // Unnamed slots hold empty strings, so without this an empty name would match the first of
    // them.
    if (name.empty()) return std::nullopt;
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (names_[layer] == name) return layer;
    return std::nullopt;
}

std::optional<int> LayerNames::layerByName(std::string_view name, std::string* error) const {
    if (auto layer = find(name)) return layer;
    if (error) {
        std::string known;
        for (int layer = 0; layer < kLayerCount; ++layer) {
            if (names_[layer].empty()) continue;
            known += known.empty() ? "" : ", ";
            known += names_[layer] + " " + std::to_string(layer);
        }
        *error = "unknown layer " + quoted(name) + (known.empty() ? " (no layer has a name)" : " (the layers are " + known + ")");
    }
    return std::nullopt;
}

const std::string& LayerNames::nameOf(int layer) const {
    // Static, so the reference returned for an out-of-range layer stays valid after the call.
    static const std::string kNone;
    return layer >= 0 && layer < kLayerCount ? names_[layer] : kNone;
}

} // namespace zw
