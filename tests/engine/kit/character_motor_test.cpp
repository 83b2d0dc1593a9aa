// The walking motor on flat ground: speeds, walls, jumps, being frozen, and triggers.

#include <gtest/gtest.h>

#include "engine/kit/character_motor.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/physics_subsystem.h"
#include "engine/physics/rigid_body.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// Drives the walking motor in a small physics world: a test sets the motor's input fields, lets
// simulated time pass, then reads the outcome. The fixture builds the ground and the rig and runs
// briefly, so each test begins with the rig already standing. Outcomes come from the rig's
// position, the motor's velocity and grounded state, and two probe components that record trigger
// entries and per-step velocities. An input stays in force until the test changes it.
class EntryCounter : public Component {
  public:
    std::vector<Collider*> entered;
    void triggerEntered(Collider& other) override { entered.push_back(&other); }
};

// Reads the motor's velocity in each physics step, after the motor's own step has run.
class VelocityReader : public Component {
  public:
    std::vector<Vec3> seen;
    // Needs a motor on the same object, since the lookup's result is used unchecked.
    void physicsStep() override { seen.push_back(object().getComponent<CharacterMotor>()->velocity()); }
};

// A rig standing on the ground: the capsule (height 2, centred on the object) touches y = 0.
class Motor : public ::testing::Test {
  protected:
    Motor() {
        t.game().addSubsystem(std::make_unique<PhysicsSubsystem>());
        t.scene().createObject("Ground").addComponent<GroundCollider>();
        rig = &t.scene().createObject("Player");
        rig->transform().setPosition({0, 1, 0});
        // Only the motor is added here, yet tests later fetch a RigidBody and a CapsuleCollider
        // from the same object.
        motor = &rig->addComponent<CharacterMotor>();
        t.seconds(0.2);
    }
    Vec3 position() const { return rig->transform().position(); }
    float horizontalSpeed() const { return glm::length(Vec3(motor->velocity().x, 0, motor->velocity().z)); }

    testing_support::TestGame t;
    // Both pointers refer to things living in the scene of `t`, so they are valid only as long as
    // it is.
    SceneObject* rig = nullptr;
    CharacterMotor* motor = nullptr;
};

// Expected speed is the direction's length, capped at 1, times the limit for that direction, times
// the boost: 1 x 5 x 1.4 = 7, 0.5 x 5 = 2.5, and a length of 3 still gives 5.
TEST_F(Motor, WalksAtItsTopSpeedTimesTheBoost) {
    struct Case {
        const char* name;
        Vec3 direction;
        float boost;
        float sidewaysLimit;
        float speed;
    } cases[] = {
        {"forward", {0, 0, 1}, 1, 5, 5},           {"forward with a boost of 1.4", {0, 0, 1}, 1.4f, 5, 7},
        {"backwards", {0, 0, -1}, 1, 5, 5},        {"half way forward", {0, 0, 0.5f}, 1, 5, 2.5f},
        {"sideways, slower", {-1, 0, 0}, 1, 2, 2}, {"past full length", {0, 0, 3}, 1, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        motor->maxSidewaysSpeed = c.sidewaysLimit;
        motor->boostMults = c.boost;
        motor->inputMoveDirection = c.direction;
        // The first second is for getting up to speed; the next one is measured, so the distance
        // covered equals the speed in units per second.
        t.seconds(1);
        EXPECT_NEAR(horizontalSpeed(), c.speed, 0.01f);
        Vec3 from = position();
        t.seconds(1);
        Vec3 moved = position() - from;
        EXPECT_NEAR(glm::length(Vec3(moved.x, 0, moved.z)), c.speed, 0.05f);
        EXPECT_NEAR(glm::dot(glm::normalize(moved), glm::normalize(c.direction)), 1.0f, 1e-3f);
        EXPECT_NEAR(position().y, 1.0f, 0.02f) << "stays on the ground";
        EXPECT_TRUE(motor->isGrounded());
        // Each case has to start from rest. The position is not reset, which is harmless on flat
        // ground.
        motor->inputMoveDirection = Vec3(0);
        t.seconds(1);
        EXPECT_LT(horizontalSpeed(), 1e-3f) << "and stops";
    }
}

TEST_F(Motor, CodeAfterTheMotorInAStepReadsTheVelocityTheCapsuleHas) {
    auto& reader = rig->addComponent<VelocityReader>();
    const struct {
        Vec3 direction;
        float speed;
    } cases[] = {{{0, 0, 0}, 0}, {{0, 0, 1}, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        motor->inputMoveDirection = c.direction;
        t.seconds(1);
        // Drops the readings taken while speeding up, leaving steady walking only.
        reader.seen.clear();
        t.seconds(0.2);
        // With no readings the loop below would pass without checking anything.
        ASSERT_FALSE(reader.seen.empty());
        for (const Vec3& v : reader.seen) {
            EXPECT_NEAR(v.y, 0, 0.01f) << "not the push that holds it on the ground";
            EXPECT_NEAR(glm::length(Vec3(v.x, 0, v.z)), c.speed, 0.01f);
        }
    }
}

TEST_F(Motor, StopsAtAWall) {
    auto& wall = t.scene().createObject("Wall").addComponent<BoxCollider>();
    wall.transform().setPosition({0, 2, 6});
    wall.setSize({20, 4, 1});
    motor->inputMoveDirection = {0, 0, 1};
    // Three seconds at speed 5 would cover 15 units, well past the wall, so stopping at 5 is the
    // wall's doing.
    t.seconds(3);
    // The wall's face is at z = 5.5 and the capsule's radius 0.5.
    EXPECT_NEAR(position().z, 5.0f, 0.03f);
    // The velocity must show the blocked movement, not the 5 the input still asks for.
    EXPECT_LT(std::abs(motor->velocity().z), 0.1f);
    t.seconds(1);
    EXPECT_NEAR(position().z, 5.0f, 0.03f) << "and stays there, pushing";
}

TEST_F(Motor, JumpsAndLands) {
    motor->inputJump = true;
    float top = position().y;
    bool leftGround = false;
    // At 60 frames a second this is two seconds, enough to rise and land. The button is down for
    // the first three frames.
    for (int frame = 0; frame < 120; ++frame) {
        t.frames(1);
        if (frame == 2) motor->inputJump = false;
        top = std::max(top, position().y);
        // Latched, because the rig is grounded again by the time the loop ends.
        leftGround |= !motor->isGrounded();
    }
    EXPECT_TRUE(leftGround);
    EXPECT_NEAR(top - 1.0f, motor->jumpHeight, 0.1f);
    EXPECT_NEAR(position().y, 1.0f, 0.02f);
    EXPECT_TRUE(motor->isGrounded());

    // Holding the button does not jump again on landing.
    motor->inputJump = true;
    t.seconds(2);
    EXPECT_NEAR(position().y, 1.0f, 0.02f);
}

TEST_F(Motor, AKinematicBodyHoldsItInPlace) {
    rig->getComponent<RigidBody>()->setKinematic(true);
    Vec3 held = position();
    motor->inputMoveDirection = {1, 0, 0};
    motor->inputJump = true;
    t.seconds(1);
    // Compared exactly: neither walking, jumping nor gravity may shift it at all.
    EXPECT_EQ(position(), held);
    EXPECT_EQ(motor->velocity(), Vec3(0));
}

TEST_F(Motor, TriggersSeeItWalkIn) {
    auto& volume = t.scene().createObject("Volume").addComponent<BoxCollider>();
    volume.transform().setPosition({0, 1, 4});
    volume.setSize({4, 2, 2});
    // A trigger lets the rig pass through; it spans z = 3 to 5 and the walk goes beyond it.
    volume.setTrigger(true);
    auto& counter = volume.object().addComponent<EntryCounter>();
    motor->inputMoveDirection = {0, 0, 1};
    t.seconds(3);
    // Many steps of overlap must still give one entry. Stopping here on failure also keeps
    // `front()` off an empty vector.
    ASSERT_EQ(counter.entered.size(), 1u);
    EXPECT_EQ(counter.entered.front(), rig->getComponent<CapsuleCollider>());
}

}  // namespace
