#pragma once
// The sampled ground of a terrain: a regular grid of heights. The physics height field reads the
// same samples and splits each cell along the same diagonal, so heightAt() is exactly where a ray
// meets the ground collider.

#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace game {

struct TerrainField {
    int columns = 0;         // samples along x
    int rows = 0;            // samples along z
    float cell = 4;          // metres between samples
    engine::Vec2 origin{0};  // (x, z) of sample (0, 0) in the terrain's space
    // Row after row; shared with the ground collider once the land is built.
    std::shared_ptr<std::vector<float>> samples = std::make_shared<std::vector<float>>();

    void resize(int columnCount, int rowCount, float cellSize, engine::Vec2 firstSample);
    std::vector<float>& heights() { return *samples; }
    const std::vector<float>& heights() const { return *samples; }
    size_t index(int column, int row) const { return static_cast<size_t>(row) * columns + column; }
    float height(int column, int row) const { return (*samples)[index(column, row)]; }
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

}  // namespace game
