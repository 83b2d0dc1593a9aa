#pragma once
// The ground of a scenery set: a height field shaped in the set's style (dunes, wooded hills, a
// town's streets, a snowy valley under mountains) with a physics collider of the same triangles,
// so bullets, bodies and props meet the ground that is drawn.
//
// Where things stand the ground is level: the fields of fire of the set's levels (around each
// firing point and everything of its level, its routes included, kept at 0 where the levels put
// their things, so no rise of the ground ever hides a target), the patches of the set
// (TerrainPatch), and a pad under each piece of scenery, which is moved to the height of the land
// around it. The terrain is built when its set is first shown, and hides the scene's default
// ground (`replaces`) while shown. It is drawn in square chunks, each at a level of detail for its
// distance from the view.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "game/world/terrain_field.h"
#include "game/world/terrain_mesh.h"
#include "game/world/terrain_style.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class Terrain : public engine::Component {
  public:
    TerrainStyle style = TerrainStyle::Dunes;
    // The ground's middle (x, z) from the object, and its size in metres.
    engine::Vec2 centre{0, 0};
    engine::Vec2 size{2000, 1200};
    float cellSize = 4;
    int seed = 1;
    engine::Ref<engine::SceneObject> replaces;

    bool built() const { return !field_.heights().empty(); }
    const TerrainField& field() const { return field_; }
    // The ground's height at world (x, z); 0 before it is built and off its edges.
    float heightAt(engine::Vec2 xz) const;
    // The colour and surface of the ground at world (x, z), as its nearest sample has them: what
    // a bullet striking it throws up. Plain before the ground is built.
    TerrainLook surfaceAt(engine::Vec2 xz) const;
    // Metres in front of the firing row of the set's levels.
    float rowZ() const { return rowZ_; }
    // Triangles of the chunks as drawn now.
    long long drawnTriangles() const;

    void enabled() override;
    void disabled() override;
    void afterFrame() override;

    static void reflect(engine::TypeBuilder<Terrain>& t);

  private:
    static constexpr int kChunkCells = 32;
    static constexpr int kDetailLevels = 4;
    struct Chunk {
        int column = 0, row = 0;
        engine::Vec3 lo{0}, hi{0};
        int detail = -1;
        // How far (metres) each level of detail strays from the full one; -1 until needed.
        std::array<float, kDetailLevels> error{-1, -1, -1, -1};
        std::array<std::vector<TerrainChunkMesh>, kDetailLevels> meshes;
        std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    };
    // A level stretch of ground: a rectangle seen from above, level inside and `margin` beyond,
    // fading into the land around over `blend`; a patch's also paints the ground.
    struct Pad {
        engine::Vec2 centre{0};
        engine::Vec2 axis{1, 0};  // the rectangle's x direction
        engine::Vec2 half{0};
        float margin = 0;
        float blend = 1;
        float level = 0;
        engine::Color color{1, 1, 1, 1};
        engine::Material material = engine::Material::Plain;

        float cover(engine::Vec2 p) const;
        // Half the size of the box (x, z) the pad reaches over, blend included.
        engine::Vec2 reach() const;
    };

    void build();
    std::vector<std::vector<engine::Vec2>> fieldsOfFire();
    void shapeLand(const std::vector<std::vector<engine::Vec2>>& fields);
    void placeScenery();
    void levelUnder(const Pad& pad);
    // The colour and surface of the ground at a sample, patches painted over the land's own.
    TerrainLook lookAt(int column, int row) const;
    void makeChunks();
    float detailError(Chunk& chunk, int detail);
    void showDetail(Chunk& chunk, int detail);

    TerrainField field_;
    std::vector<Pad> patches_;
    std::vector<Chunk> chunks_;
    engine::Vec2 offset_{0};  // world (x, z) of the field's space origin
    float rowZ_ = 0;
    bool buildTried_ = false;
    bool drawn_ = false;
};

}  // namespace game
