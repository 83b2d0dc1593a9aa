// People dressed in a body of their own: fitted over the pieces that fall apart, their props
// kept, the same look every run, enemies armed and innocents not.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/figure.h"
#include "game/world/figure_body.h"
#include "tests/support/test_env.h"

using namespace engine;
using namespace game;

namespace {

// A guard as the level files build one: a head in two pieces over a torso in two pieces, each
// piece a box; a pack on the torso.
constexpr const char* kGuardScene = R"({"objects": [
  {"name": "Guard", "position": [3, 0, 40], "components": [{"type": "Figure", "role": "soldier"}], "children": [
    {"name": "Head", "position": [0, 1.68, 0], "children": [
      {"name": "Upper", "position": [0, 0.075, 0], "scale": [0.28, 0.15, 0.28], "components": [{"type": "MeshRenderer"}],
       "children": [{"name": "Helmet", "position": [0, 0.6, 0], "scale": [1.15, 0.45, 1.15], "components": [{"type": "MeshRenderer"}]}]},
      {"name": "Lower", "position": [0, -0.075, 0], "scale": [0.28, 0.15, 0.28], "components": [{"type": "MeshRenderer"}]}]},
    {"name": "Torso", "position": [0, 1.22, 0], "children": [
      {"name": "Upper", "position": [0, 0.15, 0], "scale": [0.5, 0.3, 0.3], "components": [{"type": "MeshRenderer"}],
       "children": [{"name": "Pack", "position": [0, 0, 0.8], "scale": [0.8, 0.8, 0.6], "components": [{"type": "MeshRenderer"}]}]},
      {"name": "Lower", "position": [0, -0.15, 0], "scale": [0.5, 0.3, 0.3], "components": [{"type": "MeshRenderer"}]}]},
    {"name": "Legs", "position": [0, 0.45, 0], "scale": [0.4, 0.9, 0.25], "components": [{"type": "MeshRenderer"}]}]}
]})";

class FigureTest : public ::testing::Test {
  protected:
    FigureTest() {
        t.writeScene("Guard", kGuardScene);
        EXPECT_TRUE(t.game().loadSceneNow("Guard"));
        t.frames(1);
    }
    // The new body's triangles carried by an object, and their lowest and highest points in the
    // world.
    struct Share {
        size_t triangles = 0;
        float low = 1e9f, high = -1e9f;
    };
    Share shareOf(const char* path) {
        Share s;
        SceneObject* o = t.scene().find(path);
        for (Transform* c : o->transform().children()) {
            if (c->object().name() != "Look") continue;
            const MeshRenderer& r = *c->object().getComponent<MeshRenderer>();
            const MeshData& m = *r.customMesh();
            s.triangles += m.indices.size() / 3;
            for (const Vec3& p : m.positions) {
                const float y = c->transformPoint(p).y;
                s.low = std::min(s.low, y);
                s.high = std::max(s.high, y);
            }
        }
        return s;
    }

    testing_support::TestGame t;
};

TEST_F(FigureTest, TheBodyIsSharedOverThePiecesThatFallApartAndThePropStays) {
    const Figure& figure = *t.scene().find("Guard")->getComponent<Figure>();
    ASSERT_TRUE(figure.dressed());
    EXPECT_TRUE(figure.look().armed);
    // Every old box gives way but the pack.
    for (const char* path : {"Guard/Head/Upper", "Guard/Head/Upper/Helmet", "Guard/Head/Lower",
                             "Guard/Torso/Upper", "Guard/Torso/Lower", "Guard/Legs"})
        EXPECT_FALSE(t.scene().find(path)->getComponent<MeshRenderer>()->isEnabled()) << path;
    EXPECT_TRUE(t.scene().find("Guard/Torso/Upper/Pack")->getComponent<MeshRenderer>()->isEnabled());
    // The head's top half rides on the upper piece, its chin on the lower; the torso above the
    // waist on the torso's pieces, the legs on the legs.
    const Share upperHead = shareOf("Guard/Head/Upper"), lowerHead = shareOf("Guard/Head/Lower");
    const Share legs = shareOf("Guard/Legs"), upperTorso = shareOf("Guard/Torso/Upper");
    ASSERT_GT(upperHead.triangles, 0u);
    ASSERT_GT(lowerHead.triangles, 0u);
    ASSERT_GT(legs.triangles, 0u);
    ASSERT_GT(upperTorso.triangles, 0u);
    EXPECT_GT(upperHead.high, 1.8f);
    EXPECT_LT(lowerHead.low, upperHead.low);
    EXPECT_LT(legs.low, 0.05f);
    EXPECT_LT(legs.high, upperTorso.high);
}

TEST_F(FigureTest, ACopyKeepsItsClothesAndIsNotDressedAgain) {
    SceneObject& guard = *t.scene().find("Guard");
    const size_t looks = guard.getComponentsInChildren<MeshRenderer>().size();
    SceneObject& copy = t.scene().instantiate(guard);
    t.frames(1);
    EXPECT_EQ(copy.getComponentsInChildren<MeshRenderer>().size(), looks);
    EXPECT_EQ(copy.getComponent<Figure>()->look().top, guard.getComponent<Figure>()->look().top);
}

TEST(FigureLooks, EnemiesCarryAWeaponInnocentsDoNotAndEachRoleVaries) {
    struct RoleCase {
        const char* role;
        bool armed;
    };
    for (const RoleCase& c :
         {RoleCase{"soldier", true}, RoleCase{"kidnapper", true}, RoleCase{"sentry", true},
          RoleCase{"trooper", true}, RoleCase{"bystander", false}, RoleCase{"hostage", false},
          RoleCase{"logger", false}, RoleCase{"villager", false}}) {
        SCOPED_TRACE(c.role);
        std::set<std::tuple<float, float, float>> tops;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            const FigureLook look = figureLook(c.role, "", seed);
            EXPECT_EQ(look.armed, c.armed);
            if (!c.armed) {
                EXPECT_EQ(look.weapon, FigureWeapon::None);
            }
            tops.insert({look.top.r, look.top.g, look.top.b});
        }
        EXPECT_GT(tops.size(), 5u) << "the same clothes on everyone";
        const FigureLook a = figureLook(c.role, "", 7), b = figureLook(c.role, "", 7);
        EXPECT_EQ(a.top, b.top);
        EXPECT_EQ(a.skin, b.skin);
    }
    EXPECT_TRUE(figureLook("bystander", "female", 3).female);
    EXPECT_FALSE(figureLook("bystander", "male", 3).female);
}

TEST(FigureLooks, TheBodyFacesTheWayTheFigureDoes) {
    FigureFrame frame;
    const FigureLook look = figureLook("bystander", "male", 2);
    for (bool forward : {false, true}) {
        frame.facesForward = forward;
        // The eyes are the plain surface's only boxes at head height: they lie on the figure's front.
        for (const FigureSurface& s : figureBody(look, frame)) {
            if (s.material != Material::Plain) continue;
            float z = 0;
            int n = 0;
            for (const Vec3& p : s.mesh.positions)
                if (p.y > 1.65f) z += p.z, ++n;
            ASSERT_GT(n, 0);
            EXPECT_EQ(z / static_cast<float>(n) > 0, forward);
        }
    }
}

TEST(FigureSettings, AnUnknownRoleIsSaidAndDressedAsABystander) {
    testing_support::TestGame t;
    t.writeScene("Odd", R"({"objects": [{"name": "Odd", "components": [{"type": "Figure", "role": "wizard"}],
      "children": [{"name": "Body", "position": [0, 1, 0], "scale": [0.5, 2, 0.3], "components": [{"type": "MeshRenderer"}]}]}]})");
    LogCapture log;
    ASSERT_TRUE(t.game().loadSceneNow("Odd"));
    t.frames(1);
    EXPECT_TRUE(log.containsSubstring("no role \"wizard\""));
    EXPECT_TRUE(t.scene().find("Odd")->getComponent<Figure>()->dressed());
    EXPECT_FALSE(t.scene().find("Odd")->getComponent<Figure>()->look().armed);
}

}  // namespace
