// What stands on a part that breaks falls as a body of its own, and a man whose head is shot off
// dies into a dead body dressed as he was, without the head.

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/ballistics/hit_normal.h"
#include "game/ballistics/status.h"
#include "game/state/game_constants.h"
#include "game/world/figure.h"
#include "game/world/rests_on.h"
#include "tests/game/ballistics/ballistics_fixture.h"

using namespace engine;
using namespace game;

namespace ballistics_test {
namespace {

// A post that breaks, a lamp housing on it that scores, a bulb on the housing; a man with a head
// and a body.
constexpr const char* kStandsScene = R"({"objects": [
  {"name": "Ground", "components": [{"type": "GroundCollider"}]},
  {"name": "Post", "tag": "breakable", "position": [0, 1, 10], "components": [{"type": "BoxCollider", "size": [0.3, 2, 0.3]}, {"type": "Hit_Normal", "num": 1}],
   "children": [{"name": "Piece", "layer": 2, "scale": [0.3, 2, 0.3], "components": [{"type": "MeshRenderer"}, {"type": "BoxCollider"}, {"type": "RigidBody", "isKinematic": true}]}]},
  {"name": "Housing", "tag": "breakable", "position": [0, 2.25, 10], "components": [{"type": "BoxCollider", "size": [0.6, 0.5, 0.6]},
     {"type": "Hit_Normal", "num": 5}, {"type": "RestsOn", "on": ["Post"]}],
   "children": [{"name": "Piece", "layer": 2, "scale": [0.6, 0.5, 0.6], "components": [{"type": "MeshRenderer"}, {"type": "BoxCollider"}, {"type": "RigidBody", "isKinematic": true}]}]},
  {"name": "Bulb", "position": [0, 2.6, 10], "scale": [0.2, 0.2, 0.2], "components": [{"type": "MeshRenderer", "mesh": "sphere"}, {"type": "RestsOn", "on": ["Housing"]}]},
  {"name": "Man", "position": [5, 0, 10], "components": [{"type": "Status", "deadbody": ["Corpse"]}, {"type": "Figure", "role": "gunman"}], "children": [
    {"name": "Head", "tag": "breakable", "position": [0, 1.7, 0], "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "Hit_Normal", "num": 5}, {"type": "VitalPart"}],
     "children": [{"name": "Skull", "layer": 2, "scale": [0.3, 0.3, 0.3], "components": [{"type": "MeshRenderer"}, {"type": "BoxCollider"}, {"type": "RigidBody", "isKinematic": true}]}]},
    {"name": "Body", "tag": "breakable", "position": [0, 0.8, 0], "components": [{"type": "BoxCollider", "size": [0.5, 1.6, 0.3]}, {"type": "Hit_Normal", "num": 2}],
     "children": [{"name": "Piece", "layer": 2, "scale": [0.5, 1.6, 0.3], "components": [{"type": "MeshRenderer"}, {"type": "BoxCollider"}, {"type": "RigidBody", "isKinematic": true}]}]}]}
]})";

// A dead body with a head bone, dressed as whoever it stands in for.
constexpr const char* kCorpse =
    R"({"name": "Corpse", "components": [{"type": "AS_RagdollReplace"}, {"type": "Figure"}], "children": [
  {"name": "Waist", "position": [0, 0.9, 0], "components": [{"type": "RigidBody", "mass": 40}, {"type": "BoxCollider", "size": [0.4, 0.3, 0.3]}], "children": [
    {"name": "Torso", "position": [0, 0.4, 0], "scale": [0.45, 0.6, 0.3], "components": [{"type": "MeshRenderer"}]},
    {"name": "Head", "position": [0, 0.85, 0], "scale": [0.25, 0.28, 0.25], "components": [{"type": "MeshRenderer", "mesh": "sphere"}]},
    {"name": "Legs", "position": [0, -0.45, 0], "scale": [0.4, 0.9, 0.25], "components": [{"type": "MeshRenderer"}]}]}]})";

// Loads the stands scene afresh for each test and hits parts by handing them a made-up hit, so
// falling and dying are tested without a bullet having to find its mark. Time moves on when a test
// asks for frames or seconds, which lets it look at the state right after a hit and again once the
// physics has run.
class FallsAndDeathsTest : public BallisticsTest {
  protected:
    // The dead body's template is written before the scene loads, because the man's Status names
    // it in its deadbody list. Level 7 is chosen since a breakable part comes apart there on its
    // first hit, while level 4 would make it stagger first.
    FallsAndDeathsTest() {
        GameConstants::setDefaults();
        GameConstants::activeLevel = 7;
        t.writeTemplate("Corpse", kCorpse);
        t.writeScene("Stands", kStandsScene);
        EXPECT_TRUE(t.game().loadSceneNow("Stands"));
        t.frames(1);
    }
    // Calls the receiver's OnHit directly, with a hit at the part's own centre and a bullet 5
    // units in front of it along z. The path must name an object with both a Collider and a
    // Hit_Normal, since nothing here checks for null.
    void shoot(const char* path) {
        SceneObject* o = scene().find(path);
        RaycastHit hit;
        hit.point = o->transform().position();
        hit.collider = o->getComponent<Collider>();
        hit.object = o;
        o->getComponent<Hit_Normal>()->OnHit(hit, bullet(hit.point - Vec3(0, 0, 5)));
    }
    // World height of the object's centre. The object must still exist, so a test cannot ask for
    // something already destroyed.
    float height(const char* path) { return scene().find(path)->transform().position().y; }
};

// Shooting the post must bring down the housing, and the housing's fall must in turn bring down
// the bulb, which names Housing and not Post in its own RestsOn.
TEST_F(FallsAndDeathsTest, WhatStandsOnABrokenPartFallsAndStillScores) {
    EXPECT_FALSE(scene().find("Housing")->getComponent<RestsOn>()->fallen());
    // Half a second of physics first, so a housing that dropped without any shot would be caught
    // before the post is hit.
    t.seconds(0.5);
    EXPECT_NEAR(height("Housing"), 2.25f, 1e-3f) << "nothing falls while the post stands";
    shoot("Post");
    // Two frames are enough for the fall to pass along both links of the chain, from post to
    // housing and from housing to bulb.
    t.frames(2);
    EXPECT_TRUE(scene().find("Housing")->getComponent<RestsOn>()->fallen());
    EXPECT_TRUE(scene().find("Bulb")->getComponent<RestsOn>()->fallen()) << "what stood on what fell";
    t.seconds(2);
    // The housing's centre starts at 2.25. It is 0.6 by 0.5 by 0.6, so lying flat on the ground
    // its centre is at 0.25, and even balanced on a corner it is about 0.49 up. The limit of 0.6
    // therefore holds however it comes to lie.
    EXPECT_LT(height("Housing"), 0.6f);
    EXPECT_LT(height("Bulb"), 0.6f);
    // The housing lies where it fell, one piece, and scores there.
    EXPECT_NEAR(height("Housing/Piece") - height("Housing"), 0, 0.3f);
    // Read after the post has been shot, so that the 5 expected below is the housing's own num and
    // nothing from the earlier hit.
    const int before = GameConstants::score;
    shoot("Housing");
    EXPECT_EQ(GameConstants::score, before + 5);
}

// Of the man's two parts the head alone carries a VitalPart, so a hit on the body must leave him
// alive and a hit on the head must kill him.
TEST_F(FallsAndDeathsTest, AManShotInTheBodyStandsOnAManShotInTheHeadDiesWithoutIt) {
    // This reference is good until the man is destroyed. It is last read straight after the fatal
    // shot, before the frame that removes him.
    Status& status = *scene().find("Man")->getComponent<Status>();
    shoot("Man/Body");
    t.frames(1);
    EXPECT_GE(status.hp, 1);
    EXPECT_EQ(scene().find("Corpse"), nullptr);

    // Copied before the fatal shot, to compare with the dead body's look. The Corpse template
    // gives its Figure no role or clothes, so an equal colour has to come from the man.
    const Color clothes = scene().find("Man")->getComponent<Figure>()->look().top;
    shoot("Man/Head");
    EXPECT_LT(status.hp, 1);
    SceneObject* corpse = scene().find("Corpse");
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->getComponent<Figure>()->look().top, clothes);
    EXPECT_FALSE(scene().find("Corpse/Waist/Head")->activeSelf());
    EXPECT_TRUE(scene().find("Corpse/Waist/Torso")->activeSelf());
    // The man is still in the scene when his dead body appears, and is gone a frame later.
    t.frames(1);
    EXPECT_EQ(scene().find("Man"), nullptr);
    // The head left the body before it went, its pieces falling.
    SceneObject* head = scene().find("Head");
    ASSERT_NE(head, nullptr);
    // Skull exists only under the man's own head, as the dead body's Head has no children, so
    // finding it shows that this is the part that was shot off. Being no longer kinematic, it is
    // moved by the physics.
    EXPECT_FALSE(head->transform().find("Skull")->object().getComponent<RigidBody>()->isKinematic());
}

}  // namespace
}  // namespace ballistics_test
