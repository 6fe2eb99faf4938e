/*
 * Builds lists of records that pair a relative path with a function producing the pixels or text,
 * then checks or writes one record at a time. The painters sit in these lists as callables, so
 * making a list does not run them; compare() and write() call them. Both test `text` first and
 * fall back to `draw`, so a record needs exactly one of the two. compare() allows images a small
 * rounding difference but wants text to match exactly, while write() replaces the file whatever
 * was there.
 */
#include "tools/texgen/Outputs.h"

#include <algorithm>
#include <cstdlib>

#include <fstream>
#include <iterator>

#include <stb_image.h>

#include "engine/io/Files.h"
#include "tools/texgen/LevelTable.h"
#include "tools/texgen/Livery.h"
#include "tools/texgen/MenuArt.h"
#include "tools/texgen/Textures.h"
#include "tools/texgen/UiArt.h"

namespace zw::tex {

std::vector<Output> textureOutputs() {
    const std::pair<const char*, Pixmap (*)()> all[] = {
        {"asphalt", asphalt},         {"grass", grass},
        {"sand", sand},               {"dirt", dirt},
        {"concrete", concrete},       {"snow", snow},
        {"wood_planks", woodPlanks},  {"army_crate", armyCrate},
        {"riveted_metal", rivetedMetal}, {"barrel_bands", barrelBands},
        {"fence_boards", fenceBoards}, {"brick_facade", brickFacade},
        {"window_facade", windowFacade}, {"night_windows", nightWindows},
        {"road_asphalt", roadAsphalt}, {"night_asphalt", nightAsphalt},
        {"dune_sand", duneSand},
        {"forest_floor", forestFloor}, {"yard_concrete", yardConcrete},
    };
    std::vector<Output> out;
    for (const auto& [name, make] : all) out.push_back({std::string("textures/") + name + ".png", make, 3, {}});
    return out;
}

std::vector<Output> uiOutputs() {
    std::vector<Output> out;
    // Lambdas without captures convert to plain function pointers, so the four button looks can
    // share a table with the ordinary painters.
    const std::pair<const char*, Sliced (*)()> sliced[] = {
        {"panel", panel},
        {"panel_light", panelLight},
        {"button_normal", [] { return button(ButtonLook::Normal); }},
        {"button_hover", [] { return button(ButtonLook::Hover); }},
        {"button_pressed", [] { return button(ButtonLook::Pressed); }},
        {"button_disabled", [] { return button(ButtonLook::Disabled); }},
        {"bar_back", barBack},
        {"bar_fill", barFill},
    };
    for (const auto& [name, make] : sliced) {
        const std::string base = std::string("ui/") + name;
        out.push_back({base + ".png", [make] { return make().image; }, 4, {}});
        // The insets come from the same `make` as the image above, so the two files agree; each
        // call paints the piece again. The channel count is 0 because text records never reach the
        // code that reads it.
        out.push_back({base + ".json", {}, 0, [make] { return insetsJson(make()); }});
    }
    out.push_back({"ui/dial_face.png", dialFace, 4, {}});
    out.push_back({"ui/dial_needle.png", dialNeedle, 4, {}});
    for (const Icon& icon : icons()) out.push_back({"ui/" + icon.name + ".png", icon.draw, 4, {}});
    out.push_back({"ui/logo.png", logo, 4, {}});
    // The level table is read when the map is drawn, not when the list is built.
    out.push_back({"ui/level_map.png", [] { return levelMap(mapStops(levelTable())); }, 3, {}});
    out.push_back({"ui/photo_male.png", photoMale, 4, {}});
    out.push_back({"ui/photo_female.png", photoFemale, 4, {}});
    // The browser build's home-screen icons: served beside the page, not read by the game.
    for (int size : {192, 512}) out.push_back({"web/icon-" + std::to_string(size) + ".png", [size] { return appIcon(size); }, 3, {}});
    return out;
}

std::vector<Output> allOutputs() {
    std::vector<Output> out = textureOutputs();
    for (Output& o : liveryOutputs()) out.push_back(std::move(o));
    for (Output& o : uiOutputs()) out.push_back(std::move(o));
    return out;
}

int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // Only the byte counts are visible here: a 2 × 8 and a 4 × 4 image would pass, which is why
    // samePixels compares the dimensions first.
    if (a.size() != b.size()) return -1;
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    return most;
}

namespace {

constexpr int kTolerance = 1;

// False means the file could not be opened. An empty file gives true and an empty string, so an
// empty image counts as Differs, not Missing.
bool readFile(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool samePixels(const std::string& file, const Pixmap& img, int channels) {
    const auto* data = reinterpret_cast<const stbi_uc*>(file.data());
    const int len = static_cast<int>(file.size());
    int w = 0, h = 0, n = 0;
    // `n` is the channel count stored in the file, checked before decoding because the load below
    // converts to whatever count it is asked for and would hide a mismatch.
    if (!stbi_info_from_memory(data, len, &w, &h, &n) || w != img.width || h != img.height || n != channels) return false;
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &n, channels);
    if (!pixels) return false;
    const std::vector<std::uint8_t> stored(pixels, pixels + static_cast<std::size_t>(w) * h * channels);
    stbi_image_free(pixels);
    const int diff = largestDifference(stored, rawBytes(img, channels));
    // A stored 128 against a drawn 127 still passes, 126 does not; -1 has to be ruled out
    // separately because it is also below the tolerance.
    return diff >= 0 && diff <= kTolerance;
}

} // namespace

State compare(const std::filesystem::path& assets, const Output& o) {
    std::string old;
    if (!readFile(assets / o.path, old)) return State::Missing;
    const bool same = o.text ? old == o.text() : samePixels(old, o.draw(), o.channels);
    return same ? State::Current : State::Differs;
}

bool write(const std::filesystem::path& assets, const Output& o, std::string& error) {
    const std::filesystem::path file = assets / o.path;
    std::string bytes;
    if (o.text) {
        bytes = o.text();
    } else {
        const auto png = encodePng(o.draw(), o.channels);
        bytes.assign(png.begin(), png.end());
    }
    // With an error_code the call reports failure without throwing; the result handed back is that
    // of the file write.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return writeFileAtomic(file.string(), bytes, &error);
}

} // namespace zw::tex
