// The materials' grain: patterns that tile without a seam, that show, and that leave a surface's
// colour what the scene says on average.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/detail_texture.h"

using namespace engine;

namespace {

constexpr int kSize = 64;

struct Stats {
    double mean = 0, spread = 0;
};

Stats measure(const std::vector<std::uint8_t>& px) {
    Stats s;
    double sum2 = 0;
    for (std::uint8_t v : px) {
        s.mean += v;
        sum2 += static_cast<double>(v) * v;
    }
    const double n = static_cast<double>(px.size());
    s.mean /= n;
    s.spread = std::sqrt(sum2 / n - s.mean * s.mean);
    return s;
}

// A pattern tiles when painted from a quarter and a half tile on it is the same tile, rolled: what
// lies past the tile's edge is its other edge, so no seam shows where one tile meets the next.
void expectTiles(const std::function<std::vector<std::uint8_t>(Vec2)>& paint) {
    const auto tile = paint(Vec2(0));
    const auto rolled = paint(Vec2(0.25f, 0.5f));
    int differ = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int from = ((y + kSize / 2) % kSize) * kSize + (x + kSize / 4) % kSize;
            differ +=
                std::abs(rolled[static_cast<size_t>(y * kSize + x)] - tile[static_cast<size_t>(from)]) > 2;
        }
    EXPECT_EQ(differ, 0) << "texels that do not match across the wrap";
}

}  // namespace

namespace engine {
void PrintTo(Material m, std::ostream* os) {
    *os << enumName(m);
}
}  // namespace engine

namespace {

class Grain : public ::testing::TestWithParam<Material> {};

TEST_P(Grain, TilesWithoutASeamShowsAndAveragesToTheColour) {
    const Material m = GetParam();
    ASSERT_TRUE(hasDetail(m));
    const auto px = paintDetail(m, kSize);
    ASSERT_EQ(px.size(), static_cast<size_t>(kSize * kSize));
    const Stats s = measure(px);
    EXPECT_NEAR(s.mean, 128, 6);
    EXPECT_GT(s.spread, 25) << "too faint to see";
    expectTiles([m](Vec2 offset) { return paintDetail(m, kSize, offset); });
    EXPECT_GT(detailLook(m).strength, 0);
    EXPECT_GT(detailLook(m).tile, 0);
    EXPECT_EQ(paintDetail(m, kSize), px) << "the same on every run";
}

INSTANTIATE_TEST_SUITE_P(Materials, Grain,
                         ::testing::Values(Material::Sand, Material::Grass, Material::Dirt, Material::Snow,
                                           Material::Asphalt, Material::Brick, Material::Plaster,
                                           Material::Wood, Material::Bark, Material::Metal, Material::Rock,
                                           Material::Cloth, Material::Skin),
                         [](const auto& info) { return std::string(enumName(info.param)); });

TEST(Grain, PlainAndGlowHaveNoneAndGlowGivesOffItsColour) {
    EXPECT_FALSE(hasDetail(Material::Plain));
    EXPECT_FALSE(hasDetail(Material::Glow));
    EXPECT_EQ(detailLook(Material::Plain).strength, 0);
    EXPECT_TRUE(detailLook(Material::Glow).glows);
    EXPECT_FALSE(detailLook(Material::Brick).glows);
}

TEST(Grain, TheCloudsTileToo) {
    EXPECT_NEAR(measure(paintClouds(kSize)).mean, 128, 6);
    expectTiles([](Vec2 offset) { return paintClouds(kSize, offset); });
}

}  // namespace
