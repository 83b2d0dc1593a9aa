#include "game/world/terrain_style.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace game {

using namespace engine;

namespace {

// Random values on a lattice that repeats every 128 features (tens of kilometres at the
// scales the land uses), looked up rather than hashed: the land takes a few million of them.
constexpr int kLattice = 128;
const std::array<float, kLattice * kLattice>& lattice() {
    static const std::array<float, kLattice* kLattice> values = [] {
        std::array<float, kLattice * kLattice> v{};
        std::uint32_t h = 0x9e3779b9u;
        for (float& x : v) {
            h ^= h << 13;
            h ^= h >> 17;
            h ^= h << 5;
            x = static_cast<float>(h & 0xffffff) / static_cast<float>(0x7fffff) - 1.0f;
        }
        return v;
    }();
    return values;
}

Color mix(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

Color shade(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, 1};
}

// Transverse dunes: crests across the wind, a long gentle back and a short steep slip face,
// wandering and breaking up; far off they grow into a sand sea that closes the horizon.
float dunes(Vec2 p, float ahead, int seed) {
    const float far = smoothStep(120, 650, ahead);
    const float behind = smoothStep(-40, -320, ahead);
    const float amplitude = 6 + 30 * far + 8 * behind;
    const float wavelength = 55 + 55 * far;
    const float warp = 55 * terrainFbm(p / 320.0f, 3, seed);
    const float phase = (p.y + warp + 0.25f * p.x) / wavelength;
    const float saw = phase - std::floor(phase);
    float profile = saw < 0.78f ? saw / 0.78f : (1 - saw) / 0.22f;
    profile = profile * profile * (3 - 2 * profile);
    const float breakup = 0.55f + 0.45f * terrainFbm(p / 210.0f + Vec2(7.3f, 1.1f), 3, seed + 1);
    return amplitude * profile * std::max(breakup, 0.0f) + 2.5f * terrainFbm(p / 55.0f, 2, seed + 2);
}

// Rolling wooded hills between the clearings, a line of high ridges far off.
float hills(Vec2 p, float ahead, int seed) {
    const float near = 6 * (0.5f + 0.5f * terrainFbm(p / 140.0f, 3, seed));
    const float far = smoothStep(160, 520, ahead);
    const float behind = smoothStep(-40, -260, ahead);
    const float ridge = 1 - std::abs(terrainFbm(p / 420.0f + Vec2(3.1f, 0), 3, seed + 1));
    return near + far * (25 + 60 * ridge * ridge) +
           behind * 18 * (0.6f + 0.4f * terrainFbm(p / 200.0f, 2, seed + 2));
}

// The town is level; low hills rise beyond its far edge.
float streets(Vec2 p, float ahead, int seed) {
    return smoothStep(620, 900, ahead) * 40 * (0.6f + 0.4f * terrainFbm(p / 260.0f, 3, seed));
}

// A snowy valley floor with drifts, slopes that climb to the mountains ahead and to the hills
// behind.
float mountain(Vec2 p, float ahead, int seed) {
    const float drift = 1 - std::abs(terrainNoise(Vec2(p.x / 38.0f, p.y / 11.0f), seed));
    float h = 1.6f * drift * drift * (0.5f + 0.5f * terrainNoise(p / 90.0f, seed + 1));
    const float up = smoothStep(270, 700, ahead);
    const float crags = 1 - std::abs(terrainFbm(p / 160.0f, 4, seed + 2));
    h += up * up * (150 + 60 * terrainFbm(p / 380.0f, 3, seed + 3)) + up * 40 * crags * crags;
    const float behind = smoothStep(-70, -300, ahead);
    h += behind * (28 + 22 * terrainFbm(p / 190.0f, 3, seed + 4));
    return h;
}

}  // namespace

float terrainNoise(Vec2 p, int seed) {
    const int x0 = static_cast<int>(std::floor(p.x)), z0 = static_cast<int>(std::floor(p.y));
    const float fx = p.x - static_cast<float>(x0), fz = p.y - static_cast<float>(z0);
    const float u = fx * fx * (3 - 2 * fx), v = fz * fz * (3 - 2 * fz);
    // Each seed reads the lattice from a place of its own.
    const int sx = x0 + seed * 37, sz = z0 + seed * 59;
    const auto& t = lattice();
    auto at = [&](int x, int z) {
        return t[static_cast<size_t>((x & (kLattice - 1)) + (z & (kLattice - 1)) * kLattice)];
    };
    const float a = at(sx, sz), b = at(sx + 1, sz), c = at(sx, sz + 1), d = at(sx + 1, sz + 1);
    return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}

float smoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float terrainFbm(Vec2 p, int octaves, int seed) {
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * terrainNoise(p, seed + i * 101);
        norm += amplitude;
        amplitude *= 0.5f;
        p = Vec2(p.x * 2.03f + p.y * 0.31f, p.y * 2.03f - p.x * 0.31f);
    }
    return sum / norm;
}

float terrainShape(TerrainStyle style, Vec2 p, float ahead, int seed) {
    switch (style) {
        case TerrainStyle::Dunes:
            return dunes(p, ahead, seed);
        case TerrainStyle::Hills:
            return hills(p, ahead, seed);
        case TerrainStyle::Streets:
            return streets(p, ahead, seed);
        case TerrainStyle::Mountain:
            return mountain(p, ahead, seed);
    }
    return 0;
}

TerrainLook terrainLook(TerrainStyle style, Vec2 p, float height, const Vec3& normal, int seed) {
    const float grain = terrainFbm(p / 9.0f, 2, seed + 11);
    const float patch = terrainFbm(p / 70.0f, 3, seed + 12);
    const float slope = 1 - normal.y;
    switch (style) {
        case TerrainStyle::Dunes: {
            // Sun-bleached crests, darker troughs and slip faces, gravel flats in between.
            Color c = mix(Color::rgb(0xc2a46c), Color::rgb(0xd9c08a), 0.5f + 0.5f * patch);
            c = mix(c, Color::rgb(0xe2cc98), smoothStep(4, 22, height) * 0.6f);
            c = mix(c, Color::rgb(0xa98d5c), smoothStep(0.08f, 0.35f, slope) * 0.55f);
            c = mix(c, Color::rgb(0x9c8660),
                    smoothStep(0.35f, 0.7f, terrainFbm(p / 45.0f, 3, seed + 13)) * 0.6f);
            return {shade(c, 0.95f + 0.07f * grain), Material::Sand};
        }
        case TerrainStyle::Hills: {
            Color c = mix(Color::rgb(0x3d5a27), Color::rgb(0x547536), 0.5f + 0.5f * patch);
            c = mix(c, Color::rgb(0x5b5a3a),
                    smoothStep(0.3f, 0.7f, terrainFbm(p / 30.0f, 2, seed + 13)) * 0.45f);
            if (slope > 0.28f)
                return {mix(c, Color::rgb(0x6e695c), smoothStep(0.28f, 0.5f, slope)), Material::Rock};
            return {shade(c, 0.93f + 0.1f * grain), Material::Grass};
        }
        case TerrainStyle::Streets: {
            Color c = mix(Color::rgb(0x625d5a), Color::rgb(0x6f6a66), 0.5f + 0.5f * patch);
            if (height > 2)
                return {mix(Color::rgb(0x3e3d45), Color::rgb(0x4b4950), 0.5f + 0.5f * grain),
                        Material::Grass};
            return {shade(c, 0.95f + 0.06f * grain), Material::Asphalt};
        }
        case TerrainStyle::Mountain: {
            // Snow, blue in the lee of drifts, grey rock where it is too steep to hold.
            Color c = mix(Color::rgb(0xe6ecf2), Color::rgb(0xf4f7fa), 0.5f + 0.5f * patch);
            c = mix(c, Color::rgb(0xd3dde8), smoothStep(0.05f, 0.25f, slope) * 0.7f);
            if (slope > 0.32f) {
                const Color rock = mix(Color::rgb(0x6d717a), Color::rgb(0x858992), 0.5f + 0.5f * grain);
                return {mix(c, rock, smoothStep(0.32f, 0.5f, slope)), Material::Rock};
            }
            return {shade(c, 0.97f + 0.04f * grain), Material::Snow};
        }
    }
    return {Color{0.5f, 0.5f, 0.5f, 1}, Material::Plain};
}

}  // namespace game
