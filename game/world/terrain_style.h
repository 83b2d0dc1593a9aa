#pragma once
// What each scenery set's ground looks like before anything is levelled on it: the lie of the
// land (dunes, wooded hills, a flat town, a snowy valley under mountains) and its colour and
// surface at every point.

#include <utility>

#include "engine/core/math.h"
#include "engine/registry/enum_codec.h"
#include "engine/render/material.h"

namespace game {

enum class TerrainStyle { Dunes, Hills, Streets, Mountain };

struct TerrainLook {
    engine::Color color;
    engine::Material material;
};

// The land's height at `p` (x, z in metres), `ahead` metres in front of the firing row (negative
// behind it).
float terrainShape(TerrainStyle style, engine::Vec2 p, float ahead, int seed);
// Colour and surface of the ground at `p`, given its height and slope.
TerrainLook terrainLook(TerrainStyle style, engine::Vec2 p, float height, const engine::Vec3& normal,
                        int seed);

// Smooth noise in -1..1 over the plane, features about 1 unit apart.
float terrainNoise(engine::Vec2 p, int seed);
// Octaves of it, each twice as fine and half as strong; about -1..1.
float terrainFbm(engine::Vec2 p, int octaves, int seed);
// 0 below edge0, 1 past edge1, eased between (either edge may be the larger).
float smoothStep(float edge0, float edge1, float x);

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::TerrainStyle> {
    static constexpr std::pair<game::TerrainStyle, const char*> values[] = {
        {game::TerrainStyle::Dunes, "dunes"},
        {game::TerrainStyle::Hills, "hills"},
        {game::TerrainStyle::Streets, "streets"},
        {game::TerrainStyle::Mountain, "mountain"}};
};
}  // namespace engine
