#pragma once
// The sampled ground of a terrain: a regular grid of heights with a colour and a material per
// sample. The physics height field is built from the same heights and splits each cell along the
// same diagonal, so heightAt() is exactly where a ray meets the ground collider.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace game {

struct TerrainField {
    int columns = 0;                      // samples along x
    int rows = 0;                         // samples along z
    float cell = 4;                       // metres between samples
    engine::Vec2 origin{0};               // (x, z) of sample (0, 0) in the terrain's space
    std::vector<float> heights;           // row after row
    std::vector<std::uint32_t> colors;    // RGBA, 8 bits each; alpha 0 until shaded
    std::vector<std::uint8_t> materials;  // engine::Material

    engine::Material material(size_t i) const { return static_cast<engine::Material>(materials[i]); }

    void resize(int columnCount, int rowCount, float cellSize, engine::Vec2 firstSample);
    size_t index(int column, int row) const { return static_cast<size_t>(row) * columns + column; }
    float height(int column, int row) const { return heights[index(column, row)]; }
    engine::Vec2 samplePosition(int column, int row) const {
        return origin + engine::Vec2(static_cast<float>(column), static_cast<float>(row)) * cell;
    }
    engine::Vec2 extent() const {
        return {static_cast<float>(columns - 1) * cell, static_cast<float>(rows - 1) * cell};
    }
    bool contains(engine::Vec2 p) const;
    // The ground's height at (x, z) on the triangles of its cell; 0 outside the field.
    float heightAt(engine::Vec2 p) const;
    // The surface normal at a sample, from its neighbours.
    engine::Vec3 normal(int column, int row) const;
};

// Colours kept as 8-bit RGBA per sample.
std::uint32_t packColor(const engine::Color& c);
engine::Color unpackColor(std::uint32_t packed);

}  // namespace game
