#include "engine/render/detail_texture.h"

#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Perlin noise over the unit square repeating `pu` cells across and `pv` down (powers of two up
// to 256), so a pattern built from it tiles: about -1..1.
float noise(float u, float v, int pu, int pv, int seed) {
    return stb_perlin_noise3_seed(u * static_cast<float>(pu), v * static_cast<float>(pv), 0.37f, pu, pv, 0,
                                  seed);
}
float noise(float u, float v, int period, int seed) {
    return noise(u, v, period, period, seed);
}
// Octaves from `period` up, each twice as fine and half as strong.
float fbm(float u, float v, int period, int octaves, int seed) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves && period <= 256; ++o, period *= 2, amp *= 0.5f) {
        sum += amp * noise(u, v, period, seed + o);
        norm += amp;
    }
    return sum / norm;
}
// Thin dark lines where the noise crosses zero: cracks, mortar-like seams.
float lines(float n, float width) {
    return 1 - std::clamp(std::abs(n) / width, 0.0f, 1.0f);
}
float hash(int a, int b) {
    std::uint32_t h = static_cast<std::uint32_t>(a) * 374761393u + static_cast<std::uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}
float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Each pattern at (u, v) in [0, 1): any range; the painter evens out their means and contrasts.
float sand(float u, float v) {
    // Wind ripples, bent by the dune beneath, over fine grains.
    const float bend = fbm(u, v, 2, 3, 11) * 2.5f;
    const float ripple = 0.5f + 0.5f * std::sin(kTau * (12 * v + bend));
    return 0.55f * std::pow(ripple, 1.6f) + 0.2f * fbm(u, v, 4, 2, 12) + 0.25f * noise(u, v, 128, 13);
}
float grass(float u, float v) {
    return 0.45f * fbm(u, v, 32, 3, 21) + 0.35f * fbm(u, v, 4, 2, 22) + 0.2f * noise(u, v, 128, 23);
}
float dirt(float u, float v) {
    const float pebbles = smooth(0.3f, 0.45f, noise(u, v, 32, 31));
    return 0.55f * fbm(u, v, 4, 4, 32) + 0.3f * pebbles + 0.15f * noise(u, v, 128, 33);
}
float snow(float u, float v) {
    // Broad drifts with wind-cut ridges; hardly any fine grain.
    const float drift = fbm(u, v, 2, 3, 41);
    const float ridges = lines(noise(u, v, 4, 8, 42) + 0.4f * drift, 0.35f);
    return 0.65f * drift + 0.25f * ridges + 0.1f * noise(u, v, 128, 43);
}
float asphalt(float u, float v) {
    const float grain = 0.5f * noise(u, v, 128, 51) + 0.5f * noise(u, v, 64, 52);
    const float cracks = lines(fbm(u, v, 4, 3, 53), 0.035f);
    return 0.45f * grain + 0.35f * fbm(u, v, 2, 2, 54) - 0.5f * cracks;
}
// Which of `count` cells across the tile `t` falls in, and how far into it (0..1), for any t.
int cell(float t, int count, float& into) {
    const float f = t * static_cast<float>(count);
    into = f - std::floor(f);
    const int c = static_cast<int>(std::floor(f)) % count;
    return c < 0 ? c + count : c;
}

float brick(float u, float v) {
    constexpr int kRows = 12, kPerRow = 4;
    float fy = 0, fx = 0;
    const int row = cell(v, kRows, fy);
    const int col = cell(u + (row % 2 ? 0.5f / kPerRow : 0.0f), kPerRow, fx);
    const bool mortar = fx < 0.05f || fy < 0.13f;
    const float grain = 0.12f * fbm(u, v, 32, 2, 61);
    return (mortar ? 0.9f : 0.3f + 0.4f * hash(row, col)) + grain;
}
float plaster(float u, float v) {
    return 0.5f * fbm(u, v, 8, 4, 71) + 0.4f * fbm(u, v, 2, 2, 72) + 0.1f * noise(u, v, 128, 73);
}
float wood(float u, float v) {
    // Planks across u, their grain running along v.
    constexpr int kPlanks = 5;
    float fu = 0;
    const int plank = cell(u, kPlanks, fu);
    const float warp = 1.5f * noise(u, v, 4, 2, 81) + hash(plank, 7) * 6;
    const float grain = 0.5f + 0.5f * std::sin(kTau * (u * kPlanks * 6 + warp));
    const float seam = fu < 0.04f ? 1.0f : 0.0f;
    return 0.45f * grain + 0.3f * hash(plank, 3) + 0.15f * noise(u, v, 64, 82) - 0.7f * seam;
}
float bark(float u, float v) {
    // Furrows running up the trunk.
    const float furrows = lines(noise(u, v, 16, 2, 91), 0.6f);
    return 0.65f * furrows + 0.35f * fbm(u, v, 16, 2, 92);
}
float metal(float u, float v) {
    const float brushed = noise(u, v, 2, 128, 101);
    const float rust = smooth(0.2f, 0.55f, fbm(u, v, 4, 3, 102));
    return 0.3f * brushed + 0.3f * fbm(u, v, 8, 2, 103) - 0.6f * rust;
}
float rock(float u, float v) {
    const float cracks = lines(noise(u, v, 4, 111) + 0.4f * noise(u, v, 8, 112), 0.06f);
    const float strata = std::sin(kTau * (6 * v + 1.5f * fbm(u, v, 2, 2, 113)));
    return 0.6f * fbm(u, v, 4, 5, 114) + 0.15f * strata - 0.45f * cracks;
}
float cloth(float u, float v) {
    const float weave = std::sin(kTau * 64 * u) * std::sin(kTau * 64 * v);
    return 0.25f * weave + 0.75f * fbm(u, v, 2, 2, 121);
}
float skin(float u, float v) {
    return fbm(u, v, 4, 3, 131);
}

float clouds(float u, float v) {
    return fbm(u, v, 4, 5, 141);
}

using Pattern = float (*)(float, float);
Pattern patternOf(Material m) {
    switch (m) {
        case Material::Sand:
            return sand;
        case Material::Grass:
            return grass;
        case Material::Dirt:
            return dirt;
        case Material::Snow:
            return snow;
        case Material::Asphalt:
            return asphalt;
        case Material::Brick:
            return brick;
        case Material::Plaster:
            return plaster;
        case Material::Wood:
            return wood;
        case Material::Bark:
            return bark;
        case Material::Metal:
            return metal;
        case Material::Rock:
            return rock;
        case Material::Cloth:
            return cloth;
        case Material::Skin:
            return skin;
        case Material::Plain:
        case Material::Glow:
            return nullptr;
    }
    return nullptr;
}

}  // namespace

DetailLook detailLook(Material m) {
    // Metres a repeat covers and how strongly it shows, in the order of the Material names.
    static constexpr DetailLook kLooks[kMaterialCount] = {
        {1, 0},     {3, 0.35f}, {1.5f, 0.6f},  {2.5f, 0.5f},  {6, 0.3f},
        {2, 0.45f}, {1, 0.7f},  {3, 0.3f},     {1.2f, 0.55f}, {1, 0.7f},
        {2, 0.35f}, {3, 0.6f},  {0.6f, 0.25f}, {0.5f, 0.12f}, {1, 0, true}};
    const int i = static_cast<int>(m);
    return i >= 0 && i < kMaterialCount ? kLooks[i] : DetailLook{};
}

bool hasDetail(Material m) {
    return patternOf(m) != nullptr;
}

namespace {

std::vector<std::uint8_t> paint(Pattern pattern, int size, Vec2 offset) {
    std::vector<std::uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size), 128);
    if (!pattern) return out;
    std::vector<float> raw(out.size());
    double sum = 0, sum2 = 0;
    const float step = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float value = pattern((static_cast<float>(x) + 0.5f) * step + offset.x,
                                        (static_cast<float>(y) + 0.5f) * step + offset.y);
            raw[static_cast<size_t>(y * size + x)] = value;
            sum += value;
            sum2 += static_cast<double>(value) * value;
        }
    // Every pattern to the same mean and spread, so `strength` alone says how strong it looks.
    const double n = static_cast<double>(raw.size());
    const double mean = sum / n;
    const double spread = std::sqrt(std::max(sum2 / n - mean * mean, 1e-12));
    constexpr double kSpread = 0.18;
    for (size_t i = 0; i < raw.size(); ++i) {
        const double v = 0.5 + (raw[i] - mean) / spread * kSpread;
        out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> paintDetail(Material m, int size, Vec2 offset) {
    return paint(patternOf(m), size, offset);
}

std::vector<std::uint8_t> paintClouds(int size, Vec2 offset) {
    return paint(clouds, size, offset);
}

}  // namespace engine
