#pragma once
// Keeps a population of spawned objects on the ground around a point.

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/physics/raycast_hit.h"
#include "engine/registry/type_registry.h"

namespace game {

class Spawner : public engine::Component {
  public:
    engine::Asset<engine::Template> Objectman;
    float timeSpawn = 3;
    int enemyCount = 0;
    int radiun = 0;
    float timetemp = 0;

    // A hit record whose point is the ground below `position` (or `position` itself when there
    // is no terrain or nothing below).
    engine::RaycastHit PositionOnTerrain(engine::Vec3 position);
    // A spawn point one unit above the ground under `position`.
    engine::Vec3 TerrainFloor(engine::Vec3 position);

    void started() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<Spawner>& t);
};

}  // namespace game
