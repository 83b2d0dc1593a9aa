#pragma once
// The grain of each material: a square grey pattern that tiles seamlessly on both axes, made in
// code from noise once per run. The renderer multiplies a surface's colour by it (about 1 on
// average, so the colour stays what the scene says) in the material's own size in metres.
// Walls are mapped with the pattern's rows running level (bricks lie flat, bark runs up the
// trunk); the ground with its rows along +X.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

struct DetailLook {
    float tile = 1;      // metres one repeat of the pattern covers
    float strength = 0;  // how far the pattern moves the colour: 0 not at all, 1 from black to twice
    bool glows = false;  // the colour is light given off (a lit window, a lamp), drawn unshaded
};

DetailLook detailLook(Material material);
// Materials with a pattern: every one but plain and glow.
bool hasDetail(Material material);

// `size` x `size` grey values (rows from the top), averaging about 128; size a power of two,
// at least 16. The same material and size give the same pattern on every run. `offset` (in
// tiles) is where in the endless pattern the tile starts: from any offset it is the same tile,
// rolled.
std::vector<std::uint8_t> paintDetail(Material material, int size, Vec2 offset = Vec2(0));
// The sky's cloud layer in the same form: soft heaps of noise, brighter where cloud is thicker.
std::vector<std::uint8_t> paintClouds(int size, Vec2 offset = Vec2(0));

}  // namespace engine
