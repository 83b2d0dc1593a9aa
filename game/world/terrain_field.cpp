/*
 * Sizes the height grid and answers for points on it: whether the field holds them, how high the
 * ground is there, and which way the surface faces at a sample.
 */
#include "game/world/terrain_field.h"

#include <algorithm>
#include <cmath>

namespace game {

using namespace engine;

void TerrainField::resize(int columnCount, int rowCount, float cellSize, Vec2 firstSample) {
    // At least two samples each way leave one whole cell, which the `- 2` clamps in heightAt() and
    // the divisions in normal() rely on.
    columns = std::max(columnCount, 2);
    rows = std::max(rowCount, 2);
    cell = cellSize;
    origin = firstSample;
    samples->assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0.0f);
}

bool TerrainField::contains(Vec2 p) const {
    const Vec2 local = p - origin, size = extent();
    return local.x >= 0 && local.y >= 0 && local.x <= size.x && local.y <= size.y;
}

float TerrainField::heightAt(Vec2 p) const {
    if (samples->empty() || !contains(p)) return 0;
    const Vec2 local = (p - origin) / cell;
    // A point on the far edge belongs to the last cell: with 5 columns, local.x = 4 gives c = 3
    // and fx = 1.
    const int c = std::min(static_cast<int>(local.x), columns - 2);
    const int r = std::min(static_cast<int>(local.y), rows - 2);
    const float fx = local.x - static_cast<float>(c), fz = local.y - static_cast<float>(r);
    const float h00 = height(c, r), h10 = height(c + 1, r), h01 = height(c, r + 1),
                h11 = height(c + 1, r + 1);
    // Each cell is two triangles split from (c + 1, r) to (c, r + 1), as the physics shape has it.
    if (fx + fz <= 1) return h00 + fx * (h10 - h00) + fz * (h01 - h00);
    return h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11);
}

Vec3 TerrainField::normal(int column, int row) const {
    const int c0 = std::max(column - 1, 0), c1 = std::min(column + 1, columns - 1);
    const int r0 = std::max(row - 1, 0), r1 = std::min(row + 1, rows - 1);
    // The span is two cells inside the field and one at its border.
    const float dx = (height(c1, row) - height(c0, row)) / (static_cast<float>(c1 - c0) * cell);
    const float dz = (height(column, r1) - height(column, r0)) / (static_cast<float>(r1 - r0) * cell);
    return glm::normalize(Vec3(-dx, 1, -dz));
}

}  // namespace game
