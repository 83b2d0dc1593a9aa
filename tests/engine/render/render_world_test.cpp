// What the renderer finds in a scene without walking it: the lists kept by the components'
// hooks, and the particle bursts' flight.

#include <gtest/gtest.h>

#include <set>

#include "engine/render/environment.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_world.h"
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

}  // namespace

TEST(RenderWorld, TheLastCreatedLiveEnvironmentIsInForce) {
    testing_support::TestGame t;
    SceneObject& base = t.scene().createObject("Scene Air");
    base.addComponent<Environment>();
    SceneObject& set = t.scene().createObject("Scenery Air");
    set.setActive(false);
    set.addComponent<Environment>();
    t.frames(1);
    RenderWorld& w = *t.scene().findExt<RenderWorld>();
    EXPECT_EQ(w.environment(), base.getComponent<Environment>());
    set.setActive(true);
    EXPECT_EQ(w.environment(), set.getComponent<Environment>());
    set.setActive(false);
    EXPECT_EQ(w.environment(), base.getComponent<Environment>());
}
