// A blast as the player sees and hears it: fire, a flash, flying debris, a scorch mark on the
// ground, what stood beside it burnt, people aside, and a bang heard as late as the way is long.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_subsystem.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/point_light.h"
#include "game/world/grenade.h"
#include "tests/support/test_env.h"

using namespace engine;
using namespace game;

namespace {

constexpr const char* kDepotScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "GroundCollider"}]},
  {"name": "Drum", "position": [0, 0.5, 10], "components": [{"type": "Grenade", "blastRadius": 8}]},
  {"name": "Crate", "position": [1.5, 0.5, 10], "components": [{"type": "MeshRenderer", "color": [0.8, 0.6, 0.3]}]},
  {"name": "Far Crate", "position": [20, 0.5, 10], "components": [{"type": "MeshRenderer", "color": [0.8, 0.6, 0.3]}]},
  {"name": "Guard", "position": [-1.5, 0, 10], "components": [{"type": "Figure", "role": "gunman"}], "children": [
    {"name": "Body", "position": [0, 0.9, 0], "scale": [0.5, 1.8, 0.3], "components": [{"type": "MeshRenderer"}]}]}
]})";

class ExplosionTest : public ::testing::Test {
  protected:
    ExplosionTest() {
        // The game's own look of a blast.
        std::ifstream shipped(std::filesystem::path(SNIPER_SOURCE_DIR) / "assets/templates/Explosion.json");
        t.writeTemplate("Explosion", std::string(std::istreambuf_iterator<char>(shipped), {}));
        t.game().addSubsystem(std::make_unique<PhysicsSubsystem>());
        t.writeScene("Depot", kDepotScene);
        EXPECT_TRUE(t.game().loadSceneNow("Depot"));
        t.frames(1);
    }
    testing_support::TestGame t;
};

TEST_F(ExplosionTest, ABlastBurnsFlashesScattersAndScorches) {
    const Color guardBefore = t.scene().find("Guard")->getComponentsInChildren<MeshRenderer>()[0]->color;
    t.scene().find("Drum")->getComponent<Grenade>()->explode();
    t.frames(2);
    SceneObject* blast = t.scene().find("Explosion");
    ASSERT_NE(blast, nullptr);
    EXPECT_GT(blast->transform().find("Flash")->object().getComponent<PointLight>()->currentIntensity(), 0);
    EXPECT_TRUE(blast->transform().find("Fireball")->object().getComponent<ParticleBurst>()->isPlaying());

    int flying = 0;
    for (SceneObject* root : t.scene().roots())
        if (root->name() == "Debris" && glm::length(root->getComponent<RigidBody>()->velocity()) > 1)
            ++flying;
    EXPECT_GE(flying, 6);

    SceneObject* scorch = t.scene().find("Scorch");
    ASSERT_NE(scorch, nullptr);
    EXPECT_NEAR(scorch->transform().position().y, -0.47f, 0.01f) << "just above the ground under the blast";

    // The crate beside it is burnt, the one far off and the man beside it are not.
    EXPECT_LT(t.scene().find("Crate")->getComponent<MeshRenderer>()->color.r, 0.3f);
    EXPECT_EQ(t.scene().find("Far Crate")->getComponent<MeshRenderer>()->color.r, 0.8f);
    EXPECT_EQ(t.scene().find("Guard")->getComponentsInChildren<MeshRenderer>()[0]->color, guardBefore);

    // The smoke rolls out after the fireball, and the burnt wreck smokes on.
    EXPECT_FALSE(blast->transform().find("Smoke")->object().activeSelf());
    t.seconds(0.5);
    EXPECT_TRUE(blast->transform().find("Smoke")->object().activeSelf());
    EXPECT_TRUE(blast->transform().find("Wreck Smoke")->object().activeSelf());
}

TEST_F(ExplosionTest, TheBangIsHeardOnceItHasCrossedTheWayAndCarriesFarther) {
    SceneObject& ears = t.scene().createObject("Ears");
    ears.addComponent<AudioListener>();
    ears.transform().setPosition(Vec3(0, 0.5f, 10 - 343));  // a second away from the drum
    const NullAudioBackend& silent = *AudioSystem::of(t.game()).silentBackend();
    t.frames(1);
    const size_t before = silent.playCount();
    t.scene().find("Drum")->getComponent<Grenade>()->explode();
    int frames = 0;
    while (silent.playCount() == before && frames < 200) {
        t.frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 2);
    ASSERT_GT(silent.playCount(), before);
    const NullAudioBackend::Play& bang = silent.plays().back();
    EXPECT_EQ(bang.clip, "blast");
    EXPECT_TRUE(bang.spatial);
    EXPECT_NEAR(glm::distance(bang.position, Vec3(0, 0.5f, 10)), 0, 0.01f);
    // Louder than a hit's knock at the same distance: full strength over the first tens of metres.
    float carries = 0;
    for (const auto& [voice, state] : silent.voices())
        if (state.clip && state.clip->name() == "blast") carries = state.params.minDistance;
    EXPECT_GT(carries, 30);
}

}  // namespace
