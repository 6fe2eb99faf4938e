// zedway-texgen ASSETS: draws the game's textures into ASSETS/textures and its UI images (with
// the nine-slice insets beside them) into ASSETS/ui. The drawing is seeded, so every run gives
// the same pictures; a file whose pixels are already right is left alone.
// zedway-texgen --sheet OUT.png: one picture of everything, for looking it over.
// zedway-texgen --check ASSETS: writes nothing, names every file that is missing or differs
// from what would be drawn, and exits 1 if there is one.
#include <algorithm>
#include <exception>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/io/Files.h"
#include "tools/texgen/Outputs.h"

namespace {

// `src` box-filtered down into the w × h box at (x, y) of `dst`; with `tiled`, 2 × 2 copies of it.
void paste(zw::tex::Pixmap& dst, const zw::tex::Pixmap& src, int x, int y, int w, int h, bool tiled) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int tiles = tiled ? 2 : 1;
            const int sx0 = i * src.width * tiles / w, sx1 = std::max(sx0 + 1, (i + 1) * src.width * tiles / w);
            const int sy0 = j * src.height * tiles / h, sy1 = std::max(sy0 + 1, (j + 1) * src.height * tiles / h);
            zw::Color sum{0, 0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const zw::Color c = src.wrapped(sx, sy);
                    sum = sum + zw::Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
                }
            const float n = static_cast<float>((sx1 - sx0) * (sy1 - sy0));
            const zw::Color avg = sum.a > 0 ? zw::Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n}
                                            : zw::Color::clear();
            zw::Color& px = dst.at(x + i, y + j);
            px = zw::Color::lerp(px, avg.withAlpha(1), avg.a);
        }
}

// A contact sheet for looking the pictures over: each texture tiled 2 × 2 (a seam shows as a
// cross), each UI image at 64 pixels on a dark and on a light ground.
int writeSheet(const std::filesystem::path& file) {
    const auto all = zw::tex::allOutputs();
    constexpr int kTex = 256, kIcon = 64, kPad = 8, kCols = 5;
    std::vector<const zw::tex::Output*> textures, images;
    for (const auto& o : all)
        if (o.draw) (o.channels == 3 ? textures : images).push_back(&o);
    const int texRows = (static_cast<int>(textures.size()) + kCols - 1) / kCols;
    const int iconCols = 12, iconRows = (static_cast<int>(images.size()) + iconCols - 1) / iconCols;
    const int width = kCols * (kTex + kPad) + kPad;
    const int height = texRows * (kTex + kPad) + kPad + 2 * iconRows * (kIcon + kPad) + 2 * kPad;
    zw::tex::Pixmap sheet(width, height, zw::Color{0.5f, 0.5f, 0.5f, 1});
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const int x = kPad + static_cast<int>(i % kCols) * (kTex + kPad), y = kPad + static_cast<int>(i / kCols) * (kTex + kPad);
        paste(sheet, textures[i]->draw(), x, y, kTex, kTex, true);
    }
    const int top = texRows * (kTex + kPad) + kPad;
    const int bandH = iconRows * (kIcon + kPad) + kPad;
    for (int y = top; y < top + bandH; ++y)
        for (int x = 0; x < width; ++x) sheet.at(x, y) = zw::Color{0.1f, 0.12f, 0.16f, 1};
    for (int y = top + bandH; y < height; ++y)
        for (int x = 0; x < width; ++x) sheet.at(x, y) = zw::Color{0.62f, 0.8f, 0.95f, 1};
    for (std::size_t i = 0; i < images.size(); ++i) {
        const zw::tex::Pixmap img = images[i]->draw();
        for (int band = 0; band < 2; ++band) {
            const int x = kPad + static_cast<int>(i % iconCols) * (kIcon + kPad);
            const int y = top + band * bandH + kPad + static_cast<int>(i / iconCols) * (kIcon + kPad);
            paste(sheet, img, x, y, kIcon, kIcon, false);
        }
    }
    const auto png = zw::tex::encodePng(sheet, 3);
    std::string error;
    if (!zw::writeFileAtomic(file.string(), png, &error)) {
        std::fprintf(stderr, "zedway-texgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

namespace {

int run(int argc, char** argv) {
    bool check = false;
    std::filesystem::path assets;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--check") check = true;
        else if (a == "--sheet" && i + 1 < argc) return writeSheet(argv[i + 1]);
        else if (!a.empty() && a[0] != '-' && assets.empty()) assets = a;
        else {
            assets.clear();
            break;
        }
    }
    if (assets.empty()) {
        std::fprintf(stderr, "usage: zedway-texgen [--check] ASSETS_DIR | --sheet OUT.png\n");
        return 2;
    }

    int stale = 0, written = 0;
    for (const zw::tex::Output& o : zw::tex::allOutputs()) {
        const std::filesystem::path file = assets / o.path;
        const zw::tex::State state = zw::tex::compare(assets, o);
        if (state == zw::tex::State::Current) continue;
        if (check) {
            std::printf("stale: %s%s\n", file.c_str(), state == zw::tex::State::Missing ? " (missing)" : "");
            ++stale;
            continue;
        }
        std::string error;
        if (!zw::tex::write(assets, o, error)) {
            std::fprintf(stderr, "zedway-texgen: %s\n", error.c_str());
            return 1;
        }
        std::printf("wrote %s\n", file.c_str());
        ++written;
    }
    if (check) {
        if (stale) std::printf("%d file(s) differ from what zedway-texgen draws; run: build/tools/texgen/zedway-texgen assets\n", stale);
        return stale ? 1 : 0;
    }
    std::printf("%d file(s) written, the rest already current\n", written);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A drawing that needs the level table throws when the table cannot be read.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zedway-texgen: %s\n", e.what());
        return 1;
    }
}
