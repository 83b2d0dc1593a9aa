// Textures by name: the pictures drawn in code, PNG files from the assets folder, and the
// problems a wrong name or a broken file report.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

struct BuiltinCase {
    const char* name;
    int size;
    // A point of the picture, as fractions of its size, and whether it is see-through there.
    Vec2 probe;
    bool clear;
};

void PrintTo(const BuiltinCase& c, std::ostream* os) {
    *os << c.name;
}

class BuiltinTextures : public ::testing::TestWithParam<BuiltinCase> {};

TEST_P(BuiltinTextures, AreDrawnInCode) {
    testing_support::TestGame t;
    const BuiltinCase& c = GetParam();
    Asset<Texture> tex = Asset<Texture>::load(c.name);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), c.size);
    EXPECT_EQ(tex->height(), c.size);
    Pixel p = tex->image().pixel(static_cast<int>(c.probe.x * static_cast<float>(c.size)),
                                 static_cast<int>(c.probe.y * static_cast<float>(c.size)));
    if (c.clear)
        EXPECT_EQ(p.a, 0);
    else
        EXPECT_EQ(p.a, 255);
}

INSTANTIATE_TEST_SUITE_P(
    Texture, BuiltinTextures,
    ::testing::Values(
        BuiltinCase{"white", 4, {0.5f, 0.5f}, false},
        // Around the cross the crosshair lets the view through; the arms are solid.
        BuiltinCase{"crosshair", 64, {0.1f, 0.1f}, true}, BuiltinCase{"crosshair", 64, {0.5f, 0.25f}, false},
        // The scope: a clear lens between the reticle lines, black all round it.
        BuiltinCase{"scope", 1024, {0.6f, 0.4f}, true}, BuiltinCase{"scope", 1024, {0.02f, 0.5f}, false},
        BuiltinCase{"scope", 1024, {0.5f, 0.02f}, false},
        // Open sights' rear aperture: the view clear at the centre (the rifle's own front post and
        // the target show there) and round the edge (where the rifle shows).
        BuiltinCase{"ironsights", 512, {0.5f, 0.5f}, true},
        BuiltinCase{"ironsights", 512, {0.5f, 0.53f}, true},
        BuiltinCase{"ironsights", 512, {0.7f, 0.75f}, true}, BuiltinCase{"star", 128, {0.5f, 0.55f}, false},
        BuiltinCase{"star", 128, {0.05f, 0.95f}, true}, BuiltinCase{"coin", 128, {0.5f, 0.5f}, false},
        BuiltinCase{"coin", 128, {0.02f, 0.02f}, true}, BuiltinCase{"lock", 128, {0.2f, 0.7f}, false},
        BuiltinCase{"lock", 128, {0.5f, 0.3f}, true}),
    [](const auto& info) { return std::string(info.param.name) + std::to_string(info.index); });

TEST(Texture, OtherNamesLoadPngFilesFromTheAssetsFolder) {
    testing_support::TestGame t;
    Image img(3, 2, Pixel{10, 20, 30, 255});
    img.setPixel(2, 1, Pixel{200, 100, 50, 128});
    std::string error;
    ASSERT_TRUE(img.writePng(t.assets().path() / "textures" / "badge.png", error)) << error;
    Texture::assetKind().clearCache();
    Asset<Texture> tex = Asset<Texture>::load("badge");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->image().pixel(2, 1), (Pixel{200, 100, 50, 128}));
    EXPECT_EQ(tex->image().pixel(0, 0), (Pixel{10, 20, 30, 255}));
}

struct BadCase {
    const char* name;
    const char* fileText;  // written as assets/textures/<name>.png unless null
    const char* reason;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadTextures : public ::testing::TestWithParam<BadCase> {};

// Longer than a path may be.
const char* tooLongName() {
    static const std::string name(5000, 'g');
    return name.c_str();
}

TEST_P(BadTextures, AreReportedAndLeaveTheFieldEmpty) {
    testing_support::TestGame t;
    const BadCase& c = GetParam();
    if (c.fileText) t.assets().write(std::string("textures/") + c.name + ".png", c.fileText);
    Texture::assetKind().clearCache();
    LogCapture log;
    EXPECT_FALSE(Asset<Texture>::load(c.name));
    EXPECT_TRUE(log.containsSubstring(c.reason)) << (log.lines().empty() ? "" : log.lines().back());
}

INSTANTIATE_TEST_SUITE_P(
    Texture, BadTextures,
    ::testing::Values(BadCase{"missing", nullptr, "textures/missing.png does not exist"},
                      BadCase{"broken", "not a png", "textures/broken.png: not a readable image"},
                      BadCase{"../secret", nullptr, "not a texture name"},
                      BadCase{tooLongName(), nullptr, "ggg.png does not exist"}),
    [](const auto& info) {
        return std::string(info.index == 2 ? "escape" : info.index == 3 ? "name_too_long" : info.param.name);
    });

}  // namespace
