#pragma once
// A stretch of a terrain's ground with its own colour, surface and height: a clearing, a street,
// a frozen lake. Its area is its object's box seen from above (position, heading, scale x by z);
// the terrain levels the ground inside it to `level` and paints it, fading into the ground
// around over `blend` metres. Nothing is drawn for the patch itself.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/material.h"

namespace game {

class TerrainPatch : public engine::Component {
  public:
    engine::Color color{0.46f, 0.39f, 0.25f, 1};
    // Plain leaves the ground's own surface.
    engine::Material material = engine::Material::Plain;
    float level = 0;
    float blend = 3;

    static void reflect(engine::TypeBuilder<TerrainPatch>& t) {
        t.field("color", &TerrainPatch::color)
            .field("material", &TerrainPatch::material)
            .field("level", &TerrainPatch::level)
            .field("blend", &TerrainPatch::blend);
    }
};

}  // namespace game
