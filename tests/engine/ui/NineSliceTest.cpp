// Nine-slice pictures: the pieces cover the rectangle exactly, corners keep their size and map
// to the picture's corners, a rectangle too small for its insets shrinks them; the insets come
// from the file beside the picture; a button's state picks its picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "UiFixture.h"
#include "engine/ui/NineSlice.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Slider.h"

using namespace zw;
using zwtest::UiFixture;

namespace {

float area(const Rect2D& r) { return r.width() * r.height(); }

// A 64 × 32 picture with insets 20 left, 10 right, 8 top, 4 bottom.
const Vec2 kImage{64, 32};
const SliceInsets kInsets{20, 10, 8, 4};

} // namespace

TEST(NineSlice, PiecesTileTheRectAtEverySize) {
    struct Case {
        const char* name;
        Rect2D rect;
        float scale;
        std::size_t pieces;
        float left, right, bottom, top; // border widths on screen
    };
    const Case cases[] = {
        {"larger", {{10, 20}, {210, 120}}, 1, 9, 20, 10, 4, 8},
        {"scaled borders", {{0, 0}, {400, 200}}, 2, 9, 40, 20, 8, 16},
        {"exactly the insets wide", {{0, 0}, {30, 100}}, 1, 6, 20, 10, 4, 8},
        {"narrower than the insets", {{0, 0}, {15, 100}}, 1, 6, 10, 5, 4, 8},
        {"smaller both ways", {{5, 5}, {20, 11}}, 1, 4, 10, 5, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = nineSlice(c.rect, kImage, kInsets, c.scale);
        ASSERT_EQ(pieces.size(), c.pieces);
        float sum = 0;
        for (const SlicePiece& p : pieces) {
            EXPECT_GT(p.rect.width(), 0);
            EXPECT_GT(p.rect.height(), 0);
            EXPECT_GE(p.rect.min.x, c.rect.min.x);
            EXPECT_LE(p.rect.max.x, c.rect.max.x);
            EXPECT_GE(p.rect.min.y, c.rect.min.y);
            EXPECT_LE(p.rect.max.y, c.rect.max.y);
            sum += area(p.rect);
        }
        // No gaps and no overlaps: the pieces' areas add up to the rectangle's.
        EXPECT_NEAR(sum, area(c.rect), 1e-3f);
        // The first piece is the bottom-left corner, the last the top-right one.
        const SlicePiece& bl = pieces.front();
        const SlicePiece& tr = pieces.back();
        EXPECT_FLOAT_EQ(bl.rect.width(), c.left);
        EXPECT_FLOAT_EQ(bl.rect.height(), c.bottom);
        EXPECT_FLOAT_EQ(tr.rect.width(), c.right);
        EXPECT_FLOAT_EQ(tr.rect.height(), c.top);
        // Corners show the picture's corners whatever their size on screen (v runs down the picture).
        EXPECT_EQ(bl.uvMin, (Vec2{0, 1 - 4 / 32.0f}));
        EXPECT_EQ(bl.uvMax, (Vec2{20 / 64.0f, 1}));
        EXPECT_EQ(tr.uvMin, (Vec2{1 - 10 / 64.0f, 0}));
        EXPECT_EQ(tr.uvMax, (Vec2{1, 8 / 32.0f}));
    }
}

TEST(NineSlice, MiddleStretchesOverThePictureMiddle) {
    const auto pieces = nineSlice({{0, 0}, {300, 100}}, kImage, kInsets, 1);
    ASSERT_EQ(pieces.size(), 9u);
    const SlicePiece& mid = pieces[4];
    EXPECT_EQ(mid.rect, (Rect2D{{20, 4}, {290, 92}}));
    EXPECT_EQ(mid.uvMin, (Vec2{20 / 64.0f, 8 / 32.0f}));
    EXPECT_EQ(mid.uvMax, (Vec2{1 - 10 / 64.0f, 1 - 4 / 32.0f}));
    EXPECT_TRUE(nineSlice({{0, 0}, {0, 100}}, kImage, kInsets, 1).empty());
}

TEST(NineSlice, PictureReadsItsInsetsFromTheFileBesideIt) {
    std::string error;
    auto sliced = Picture::load(std::string(ZEDWAY_ASSETS_DIR) + "/ui/button_normal.png", error);
    ASSERT_TRUE(sliced) << error;
    EXPECT_TRUE(sliced->insets.any());
    EXPECT_GT(sliced->insets.left, 0);
    EXPECT_LT(sliced->insets.left + sliced->insets.right, static_cast<float>(sliced->image->width));
    auto plain = Picture::load(std::string(ZEDWAY_ASSETS_DIR) + "/ui/icon_coin.png", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->insets.any());

    struct Bad {
        const char* text;
        const char* says;
    };
    for (const Bad& b : {Bad{"not json", "expected"}, Bad{"{ \"insets\": { \"left\": 1, \"right\": 1, \"top\": 1 } }", "bottom"},
                         Bad{"{ \"insets\": { \"left\": -1, \"right\": 1, \"top\": 1, \"bottom\": 1 } }", "left"},
                         Bad{"{ \"insets\": { \"left\": 40, \"right\": 30, \"top\": 1, \"bottom\": 1 } }", "overlap"}}) {
        SliceInsets out{1, 2, 3, 4};
        EXPECT_FALSE(Picture::parseInsets(b.text, 64, 64, out, error)) << b.text;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
        EXPECT_FLOAT_EQ(out.left, 1); // untouched
    }

    // A bad insets file beside a good picture fails the load and names the file.
    const auto dir = std::filesystem::temp_directory_path() / ("zw-slice-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::string(ZEDWAY_ASSETS_DIR) + "/ui/icon_coin.png", dir / "coin.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir / "coin.json") << "{ \"insets\": 3 }";
    error.clear();
    EXPECT_FALSE(Picture::load((dir / "coin.png").string(), error));
    EXPECT_NE(error.find("coin.json"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

namespace {

std::shared_ptr<const Picture> pictureWithInsets(SliceInsets in) {
    auto img = std::make_shared<Image2D>();
    img->width = 64;
    img->height = 32;
    img->rgba.assign(64 * 32 * 4, 255);
    auto p = std::make_shared<Picture>();
    p->image = img;
    p->insets = in;
    return p;
}

} // namespace

TEST(NineSlice, ImageDrawsNinePiecesAtTheCanvasScale) {
    UiFixture f;
    f.ui.setScreenSize({2560, 1440}); // canvas scale 2
    SceneObject& box = f.box("Panel", {10, 10}, {200, 100});
    Image& img = *box.get<Image>();
    img.picture = Asset<Picture>(pictureWithInsets(kInsets));
    img.borderScale = 0.5f;
    f.frame();
    const auto& q = f.w.overlay().quads;
    ASSERT_EQ(q.size(), 9u);
    // Borders at picture pixels × borderScale × canvas scale: the corner is 20 × 0.5 × 2 wide.
    EXPECT_EQ(q[0].min, (Vec2{20, 20}));
    EXPECT_EQ(q[0].max, (Vec2{40, 24}));
    EXPECT_EQ(q[8].max, (Vec2{420, 220}));
    for (const Quad2D& quad : q) EXPECT_EQ(quad.image, img.picture->image);

    // Without insets the same picture is one stretched quad.
    img.picture = Asset<Picture>(pictureWithInsets({}));
    f.frame();
    ASSERT_EQ(f.w.overlay().quads.size(), 1u);
    EXPECT_EQ(f.w.overlay().quads[0].max, (Vec2{420, 220}));
}

TEST(ButtonStates, EachStateShowsItsPictureUntinted) {
    UiFixture f;
    SceneObject& obj = f.button("Go", {100, 100}, {200, 60});
    Image& img = *obj.get<Image>();
    Button& b = *obj.get<Button>();
    auto normal = pictureWithInsets(kInsets), hover = pictureWithInsets(kInsets), pressed = pictureWithInsets(kInsets),
         disabled = pictureWithInsets(kInsets);
    img.picture = Asset<Picture>(normal);
    b.highlightedPicture = Asset<Picture>(hover);
    b.pressedPicture = Asset<Picture>(pressed);
    b.disabledPicture = Asset<Picture>(disabled);

    auto shown = [&] {
        const auto& q = f.w.overlay().quads;
        EXPECT_EQ(q.size(), 9u);
        return q.empty() ? nullptr : q[0].image;
    };
    auto colour = [&] { return f.w.overlay().quads.at(0).color; };
    f.frame();
    EXPECT_EQ(shown(), normal->image);
    f.input.hover({150, 120});
    f.frame();
    EXPECT_EQ(shown(), hover->image);
    EXPECT_EQ(colour(), Color::white()); // the picture is the look; no grey tint on top
    f.input.press(0, {150, 120});
    f.frame();
    EXPECT_EQ(shown(), pressed->image);
    EXPECT_EQ(colour(), Color::white());
    f.input.release(0, {150, 120});
    f.input.hover({600, 600});
    f.frame();
    EXPECT_EQ(shown(), normal->image);
    b.interactable = false;
    f.frame();
    EXPECT_EQ(shown(), disabled->image);

    // A state without a picture keeps the image's own and its tint.
    b.disabledPicture = {};
    f.frame();
    EXPECT_EQ(shown(), normal->image);
    EXPECT_EQ(colour(), b.disabledColor);
}

TEST(ButtonStates, IconSitsCentredInsideThePaddingSinksWhenPressedAndFadesWhenDisabled) {
    UiFixture f;
    SceneObject& obj = f.button("Pause", {100, 100}, {120, 80});
    Button& b = *obj.get<Button>();
    auto icon = pictureWithInsets({});
    b.icon = Asset<Picture>(icon);
    b.iconPadding = 10;
    f.frame();
    auto iconQuad = [&] {
        const auto& q = f.w.overlay().quads;
        EXPECT_EQ(q.size(), 2u); // the plate, then the icon
        return q.back();
    };
    Quad2D q = iconQuad();
    EXPECT_EQ(q.image, icon->image);
    // Square: the shorter side (80) less the padding, centred on (160, 140).
    EXPECT_EQ(q.min, (Vec2{130, 110}));
    EXPECT_EQ(q.max, (Vec2{190, 170}));
    f.input.press(0, {150, 120});
    f.frame();
    q = iconQuad();
    EXPECT_EQ(q.min, (Vec2{130, 108}));
    f.input.release(0, {150, 120});
    f.frame();
    b.interactable = false;
    f.frame();
    q = iconQuad();
    EXPECT_FLOAT_EQ(q.color.a, b.disabledColor.a * 0.45f);
}

TEST(NineSlice, SliderFillPictureCoversTheFilledPart) {
    UiFixture f;
    SceneObject& obj = f.box("Progress", {0, 0}, {400, 24});
    Slider& s = obj.add<Slider>();
    s.showHandle = false;
    s.fillPicture = Asset<Picture>(pictureWithInsets({8, 8, 8, 8}));
    s.setValue(0.5f);
    f.frame();
    const auto& q = f.w.overlay().quads;
    ASSERT_EQ(q.size(), 1u + 9u); // the track, then the sliced fill
    float right = 0;
    for (std::size_t i = 1; i < q.size(); ++i) right = std::max(right, q[i].max.x);
    EXPECT_FLOAT_EQ(right, 200);
}
