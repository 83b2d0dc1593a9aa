// The ground of a scenery set: level where a level's things stand and are shot at, shaped
// beyond, a collider that meets the same triangles as are drawn, scenery set on the land and
// patches levelled to their own height.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/physics_subsystem.h"
#include "engine/physics/physics_world.h"
#include "game/state/game_constants.h"
#include "game/world/terrain.h"
#include "game/world/terrain_mesh.h"
#include "tests/support/test_env.h"

using namespace engine;
using namespace game;

namespace {

// One level: a firing point at the origin facing +z, a target 60 m out and a runner's waypoint
// off to the side; its set's dunes around it, a palm on them and a sunken street.
constexpr const char* kLandScene = R"({"objects": [
  {"name": "Ground", "components": [{"type": "GroundCollider"}]},
  {"name": "Levels", "children": [{"name": "Level 01", "active": false, "children": [
     {"name": "Target", "position": [0, 1, 60], "components": [{"type": "MeshRenderer"}, {"type": "BoxCollider"}]},
     {"name": "Route", "children": [{"name": "P1", "position": [30, 0, 45]}]}]}]},
  {"name": "Points", "children": [{"name": "Point 01", "position": [0, 0.9, 0]}]},
  {"name": "Set", "active": false, "components": [
     {"type": "Terrain", "style": "dunes", "centre": [0, 150], "size": [600, 500], "cellSize": 4, "seed": 3,
      "replaces": "Ground"}],
   "children": [
     {"name": "Palm", "position": [150, 0, 250], "children": [
        {"name": "Trunk", "position": [0, 3, 0], "scale": [0.4, 3, 0.4], "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]}]},
     {"name": "Street", "position": [-180, 0, 150], "scale": [20, 1, 120],
      "components": [{"type": "TerrainPatch", "level": -0.15, "blend": 0.5}]}]},
  {"name": "System", "components": [{"type": "LevelManager", "levels": ["Levels/Level 01"],
     "startingPoints": ["Points/Point 01"], "environment": ["Set"]}]}
]})";

class TerrainTest : public ::testing::Test {
  protected:
    TerrainTest() {
        GameConstants::setDefaults();
        GameConstants::activeLevel = 1;
        t.game().addSubsystem(std::make_unique<PhysicsSubsystem>());
        t.writeScene("Land", kLandScene);
        EXPECT_TRUE(t.game().loadSceneNow("Land"));
        t.frames(1);
        terrain = t.scene().find("Set")->getComponent<Terrain>();
    }
    float height(float x, float z) const { return terrain->heightAt(Vec2(x, z)); }

    testing_support::TestGame t;
    Terrain* terrain = nullptr;
};

TEST_F(TerrainTest, TheFieldOfFireStaysLevelAndTheLandRisesBeyond) {
    ASSERT_TRUE(terrain->built());
    // Under the target and the waypoint the ground is where the level put them, and along every
    // line of sight from the firing point it never rises above them.
    EXPECT_NEAR(height(0, 60), 0, 1e-3f);
    EXPECT_NEAR(height(30, 45), 0, 1e-3f);
    for (float k = 0.05f; k < 1; k += 0.05f) {
        EXPECT_LE(height(0, 60 * k), 1e-3f) << k;
        EXPECT_LE(height(30 * k, 45 * k), 1e-3f) << k;
    }
    float highest = 0;
    for (float x = -250; x <= 250; x += 10) highest = std::max(highest, height(x, 380));
    EXPECT_GT(highest, 4) << "no dunes ahead";
}

TEST_F(TerrainTest, RaysMeetTheGroundWhereTheFieldSaysItIs) {
    PhysicsWorld& world = PhysicsWorld::of(t.scene());
    int hits = 0;
    for (float x = -233; x < 280; x += 37.3f)
        for (float z = -70; z < 390; z += 41.7f) {
            RaycastHit hit;
            if (!world.raycast(Vec3(x, 300, z), Vec3(0, -1, 0), 1000, hit)) continue;
            ++hits;
            EXPECT_NEAR(hit.point.y, height(x, z), 0.01f) << x << ", " << z;
            EXPECT_NE(dynamic_cast<GroundCollider*>(hit.collider), nullptr);
        }
    EXPECT_GT(hits, 100);
}

TEST_F(TerrainTest, SceneryStandsOnTheLandAndPatchesKeepTheirLevel) {
    const Vec3 palm = t.scene().find("Set/Palm")->transform().position();
    EXPECT_GT(std::abs(palm.y), 0.1f) << "the palm stands where the dunes are";
    EXPECT_NEAR(palm.y, height(palm.x, palm.z), 0.05f);
    EXPECT_NEAR(height(palm.x + 0.2f, palm.z - 0.2f), palm.y, 0.05f) << "on ground levelled for it";
    EXPECT_NEAR(height(-180, 150), -0.15f, 1e-3f);
    EXPECT_NEAR(height(-180, 100), -0.15f, 1e-3f);
}

TEST_F(TerrainTest, TheDefaultGroundGivesWayWhileTheSetIsShown) {
    SceneObject& ground = *t.scene().find("Ground");
    EXPECT_FALSE(ground.activeSelf());
    t.scene().find("Set")->setActive(false);
    EXPECT_TRUE(ground.activeSelf());
}

TEST(TerrainChunks, EveryDetailCoversItsChunkWithOutwardFacesOnTheSamples) {
    TerrainField field;
    field.resize(41, 37, 2, Vec2(-40, 0));
    for (int r = 0; r < field.rows; ++r)
        for (int c = 0; c < field.columns; ++c)
            field.heights()[field.index(c, r)] =
                0.3f * static_cast<float>(c) - 0.2f * static_cast<float>(r % 5);
    // Rock on the right of the chunk, sand on the left.
    const TerrainShading shading = [](int c, int) {
        return TerrainLook{Color{0.5f, 0.4f, 0.3f, 1}, c < 36 ? Material::Sand : Material::Rock};
    };
    for (int step : {1, 2, 4, 8}) {
        SCOPED_TRACE("step " + std::to_string(step));
        // A chunk at the far corner, cut short by the field's edge.
        const std::vector<TerrainChunkMesh> split =
            terrainChunkMeshes(field, 32, 32, 32, step, shading, false);
        ASSERT_EQ(split.size(), 2u);
        EXPECT_EQ(split[0].material, Material::Sand);
        EXPECT_EQ(split[1].material, Material::Rock);
        const std::vector<TerrainChunkMesh> meshes =
            terrainChunkMeshes(field, 32, 32, 32, step, shading, true);
        ASSERT_EQ(meshes.size(), 1u);
        const MeshData& m = *meshes[0].mesh;
        Vec2 lo(1e9f), hi(-1e9f);
        int up = 0;
        const Vec2 middle(32, 68);
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                       c = m.positions[m.indices[i + 2]];
            const Vec3 n = glm::cross(b - a, c - a);
            const Vec3 centre = (a + b + c) / 3.0f;
            // A skirt's foot lies below the ground; the surface's vertices are all on it.
            auto foot = [&](const Vec3& v) { return v.y < field.heightAt(Vec2(v.x, v.z)) - 1e-3f; };
            if (foot(a) || foot(b) || foot(c))
                EXPECT_GT(glm::dot(Vec2(n.x, n.z), Vec2(centre.x, centre.z) - middle), 0)
                    << "skirt " << i / 3;
            else
                up += n.y > 0;
        }
        for (const Vec3& p : m.positions) {
            lo = glm::min(lo, Vec2(p.x, p.z));
            hi = glm::max(hi, Vec2(p.x, p.z));
            // Surface vertices sit on the field; skirt vertices hang straight below them.
            EXPECT_LE(p.y, field.heightAt(Vec2(p.x, p.z)) + 1e-4f);
            EXPECT_LE(glm::length(p - m.boundingCentre), m.boundingRadius + 1e-3f);
        }
        EXPECT_EQ(lo, Vec2(24, 64));
        EXPECT_EQ(hi, Vec2(40, 72));
        EXPECT_GT(up, 0);
    }
}

TEST(TerrainSettings, AGroundWithNoRoomForACellIsNotBuiltAndSaysWhy) {
    testing_support::TestGame t;
    t.game().addSubsystem(std::make_unique<PhysicsSubsystem>());
    t.writeScene(
        "Bad",
        R"({"objects": [{"name": "Set", "components": [{"type": "Terrain", "size": [100, 100], "cellSize": 0}]}]})");
    LogCapture log;
    ASSERT_TRUE(t.game().loadSceneNow("Bad"));
    t.frames(1);
    EXPECT_FALSE(t.scene().find("Set")->getComponent<Terrain>()->built());
    EXPECT_TRUE(log.containsSubstring("needs cells above 0"));
}

}  // namespace
