// What the renderer finds in a scene without walking it: the lists kept by the components'
// hooks, and the particle bursts' flight.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_world.h"
#include "engine/render/streak.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

std::set<std::string> liveMeshes(Scene& scene) {
    std::set<std::string> names;
    if (RenderWorld* w = scene.findExt<RenderWorld>())
        w->meshes.each([&](MeshRenderer& m) { names.insert(m.object().name()); });
    return names;
}

TEST(RenderWorld, HoldsExactlyTheLiveRenderersThroughSwitchingAndDestruction) {
    testing_support::TestGame t;
    std::vector<SceneObject*> objs;
    for (int i = 0; i < 6; ++i) {
        SceneObject& o = t.scene().createObject("m" + std::to_string(i));
        o.addComponent<MeshRenderer>();
        objs.push_back(&o);
    }
    t.frames(1);
    EXPECT_EQ(liveMeshes(t.scene()).size(), 6u);

    // Removals from the front, the middle and the back move other members into freed slots.
    objs[0]->setActive(false);
    objs[3]->getComponent<MeshRenderer>()->setEnabled(false);
    t.scene().destroy(*objs[5]);
    t.frames(1);
    EXPECT_EQ(liveMeshes(t.scene()), (std::set<std::string>{"m1", "m2", "m4"}));

    objs[0]->setActive(true);
    objs[3]->getComponent<MeshRenderer>()->setEnabled(true);
    objs[1]->setActive(false);
    EXPECT_EQ(liveMeshes(t.scene()), (std::set<std::string>{"m0", "m2", "m3", "m4"}));
    EXPECT_EQ(t.scene().findExt<RenderWorld>()->meshes.size(), 4u);
}

TEST(RenderWorld, ASurvivingObjectIsDrawnInTheNextScene) {
    testing_support::TestGame t;
    t.writeScene("Next", R"({"objects": [{"name": "Local", "components": [{"type": "MeshRenderer"}]}]})");
    SceneObject& keeper = t.scene().createObject("Keeper");
    keeper.addComponent<MeshRenderer>();
    keeper.markSurvivesLoads();
    t.frames(1);
    t.game().loadScene("Next");
    t.frames(1);
    EXPECT_EQ(liveMeshes(t.scene()), (std::set<std::string>{"Keeper", "Local"}));
}

TEST(ParticleBurst, ThrowsItsParticlesOnStartLetsThemFallAndFadeAndCanRemoveItself) {
    testing_support::TestGame t;
    SceneObject& o = t.scene().createObject("Hit");
    o.transform().setPosition(Vec3(0, 10, 0));
    ParticleBurst& p = o.addComponent<ParticleBurst>();
    p.count = 50;
    p.speed = 0;
    p.lifetime = 1;
    p.gravity = 10;
    p.destroyWhenDone = true;
    Ref<SceneObject> ref(&o);
    t.frames(1);
    ASSERT_EQ(p.particles().size(), 50u);
    const Color start = p.colorOf(p.particles()[0]);

    t.seconds(0.5);
    ASSERT_TRUE(p.isPlaying());
    for (const auto& q : p.particles()) EXPECT_LT(q.position.y, 10 - 0.5f);
    EXPECT_LT(p.colorOf(p.particles()[0]).a, start.a);

    t.seconds(0.6);
    EXPECT_FALSE(ref) << "the object goes once every particle has faded";
}

// Smoke from a fire: let out over two seconds, rising from the ground, carried off by the wind.
TEST(ParticleBurst, AColumnLetsItsParticlesOutOverItsDurationUpwardsAndDownwind) {
    testing_support::TestGame t;
    ParticleBurst& p = t.scene().createObject("Smoke").addComponent<ParticleBurst>();
    p.count = 40;
    p.duration = 2;
    p.lifetime = 10;
    p.speed = 1;
    p.gravity = 0;
    p.upward = true;
    p.wind = Vec3(2, 0, 0);
    t.frames(1);
    EXPECT_LT(p.particles().size(), 3u);
    t.seconds(1);
    EXPECT_NEAR(static_cast<float>(p.particles().size()), 20, 2);
    t.seconds(1.2);
    ASSERT_EQ(p.particles().size(), 40u);
    float drift = 0;
    for (const auto& q : p.particles()) {
        EXPECT_GE(q.position.y, 0);
        drift += q.position.x;
    }
    EXPECT_GT(drift / 40, 1) << "the wind carries the smoke off";
    EXPECT_GT(p.sizeOf(p.particles()[0]), p.size);
}

// An impact on a wall facing -x: everything it throws goes out of the wall, none into it.
TEST(ParticleBurst, AnOutwardBurstThrowsOnlyToTheSideItFaces) {
    testing_support::TestGame t;
    SceneObject& o = t.scene().createObject("Impact");
    o.transform().setForward(Vec3(-1, 0, 0));
    ParticleBurst& p = o.addComponent<ParticleBurst>();
    p.count = 200;
    p.gravity = 0;
    p.outward = true;
    t.frames(2);
    ASSERT_EQ(p.particles().size(), 200u);
    for (const auto& q : p.particles()) EXPECT_LE(q.velocity.x, 0);
}

// The scene's own sky, then a scenery set's switched on over it, then switched off again.
TEST(RenderWorld, TheLiveEnvironmentOfHighestPriorityHoldsAndTheFirstMadeAmongEquals) {
    testing_support::TestGame t;
    t.writeScene("Skies", R"({"objects": [
      {"name": "Scene Sky", "components": [{"type": "Environment", "fogEnd": 100}]},
      {"name": "Second Sky", "components": [{"type": "Environment", "fogEnd": 200}]},
      {"name": "Set Sky", "active": false, "components": [{"type": "Environment", "fogEnd": 300, "priority": 1}]}]})");
    ASSERT_TRUE(t.game().loadSceneNow("Skies"));
    t.frames(1);
    auto fogEnd = [&] { return t.scene().findExt<RenderWorld>()->environment()->settings.fogEnd; };
    EXPECT_EQ(fogEnd(), 100);
    t.scene().find("Set Sky")->setActive(true);
    EXPECT_EQ(fogEnd(), 300);
    t.scene().find("Set Sky")->setActive(false);
    t.scene().find("Scene Sky")->setActive(false);
    EXPECT_EQ(fogEnd(), 200);
}

}  // namespace

// A tracer along Z, seen by a camera looking down the same line from behind it (riding with the
// bullet) or from across the range: its thickness follows its nearest point's distance, so it is
// the same thin line on screen at either distance; the camera drawn on top is the one it serves.
TEST(Streak, KeepsItsThicknessOnScreenFromEveryDistance) {
    testing_support::TestGame t;
    SceneObject& eye = t.scene().createObject("Eye");
    Camera& cam = eye.addComponent<Camera>();
    cam.fieldOfView = 60;
    SceneObject& other = t.scene().createObject("Behind");
    other.addComponent<Camera>().depth = -1;
    other.transform().setPosition({0, 0, -500});
    SceneObject& bullet = t.scene().createObject("Bullet");
    SceneObject& tracer = t.scene().createObject("Tracer", &bullet.transform());
    tracer.transform().setLocalEulerAngles({90, 0, 0});
    tracer.transform().setLocalScale({0.05f, 0.8f, 0.05f});
    tracer.addComponent<MeshRenderer>().mesh = PrimitiveMesh::Capsule;
    Streak& streak = tracer.addComponent<Streak>();
    const float perUnit = 2 * std::tan(glm::radians(30.0f)) * streak.thickness;

    for (float behind : {2.0f, 300.0f}) {
        bullet.transform().setPosition({0, 0, behind});
        t.frames(1);
        const Vec3 s = tracer.transform().localScale();
        // The near end lies 0.8 closer than the bullet.
        EXPECT_NEAR(s.x, (behind - 0.8f) * perUnit, 1e-5f) << behind;
        EXPECT_NEAR(s.z, s.x, 1e-6f);
        EXPECT_FLOAT_EQ(s.y, 0.8f);
    }
    // Too close for the near plane to show it: as thin as it is at the plane.
    bullet.transform().setPosition({0, 0, 0.5f});
    t.frames(1);
    EXPECT_NEAR(tracer.transform().localScale().x, cam.nearClipPlane * perUnit, 1e-6f);
}
