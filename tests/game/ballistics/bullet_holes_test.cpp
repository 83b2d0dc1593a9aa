// The marks shots leave: a hole where a bullet strikes a static surface with no receiver, at most
// the pool's number of them with the oldest going first, each gone with time or with its surface.

#include "game/ballistics/bullet_holes.h"
#include "tests/game/ballistics/ballistics_fixture.h"

using namespace engine;
using namespace game;

namespace ballistics_test {
namespace {

class BulletHolesTest : public BallisticsTest {
  protected:
    BulletHolesTest() {
        t.writeTemplate("Hole", R"({"name": "Hole", "children": [{"name": "Bore"}]})");
        holes = &scene().createObject("Holes").addComponent<BulletHoles>();
        holes->Hole = Asset<Template>::load("Hole");
        holes->MaxHoles = 3;
        holes->HoleLifeTime = 10;
    }
    // A bullet flying along +Z strikes whatever stands across x.
    void shootAt(float x) {
        AS_Bullet& b = bullet(Vec3(x, 1, 10));
        trailingPass(b, Vec3(x, 1, 10), 10);
    }
    std::vector<float> holeXs() const {
        std::vector<float> xs;
        for (SceneObject* h : holes->holes()) xs.push_back(h->transform().position().x);
        return xs;
    }

    BulletHoles* holes = nullptr;
};

TEST_F(BulletHolesTest, StayOnStaticSurfacesOnlyAndTheOldestMakesWayForTheNext) {
    std::vector<BoxCollider*> walls;
    for (int i = 0; i < 5; ++i) walls.push_back(&wall("Wall", Vec3(3.0f * static_cast<float>(i), 1, 5)));
    shootAt(0);
    ASSERT_EQ(holeXs(), std::vector<float>{0});
    // On the struck face, a little out of it, facing the shooter.
    const Transform& first = holes->holes()[0]->transform();
    EXPECT_NEAR(first.position().z, 4.9f - 0.02f, 1e-4f);
    EXPECT_NEAR(first.forward().z, -1, 1e-4f);

    for (int i = 1; i < 5; ++i) shootAt(3.0f * static_cast<float>(i));
    EXPECT_EQ(holeXs(), (std::vector<float>{6, 9, 12}));
    t.frames(1);
    EXPECT_EQ(holeXs(), (std::vector<float>{6, 9, 12}));
    EXPECT_EQ(countNamed("Hole"), 3);

    // Something a body moves, or a receiver of its own, leaves no mark.
    wall("Crate", Vec3(20, 1, 5)).object().addComponent<RigidBody>().setKinematic(true);
    shootAt(20);
    wall("Receiver", Vec3(24, 1, 5)).object().addComponent<CountingHiter>();
    shootAt(24);
    EXPECT_EQ(holeXs(), (std::vector<float>{6, 9, 12}));

    // A hole goes with its surface, and the rest when their time is up.
    walls[3]->object().setActive(false);
    t.frames(1);
    EXPECT_EQ(holeXs(), (std::vector<float>{6, 12}));
    t.seconds(10);
    EXPECT_TRUE(holeXs().empty());
}

// The hole's bore reaches into the surface no further than the surface goes.
TEST_F(BulletHolesTest, ReachesNoDeeperThanTheSurfaceIsThick) {
    wall("Plank", Vec3(0, 1, 5), Vec3(2, 2, 0.1f));
    wall("Block", Vec3(4, 1, 5), Vec3(2, 2, 3));
    shootAt(0);
    shootAt(4);
    ASSERT_EQ(holes->holes().size(), 2u);
    EXPECT_NEAR(holes->holes()[0]->transform().localScale().z, 0.1f / 0.28f, 1e-3f);
    EXPECT_NEAR(holes->holes()[1]->transform().localScale().z, 1, 1e-6f);
}

}  // namespace
}  // namespace ballistics_test
