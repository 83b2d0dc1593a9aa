// Rigid bodies: forces, kinematic switching, staying in step with transforms, determinism, and a
// template dropped into a scene.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "engine/assets/template.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/hinge_joint.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using physics_test::kStep;
using physics_test::PhysicsTest;

namespace {

// A ball floating free: no gravity, no drag.
RigidBody& freeBall(SphereCollider& c, float mass) {
    // The body goes on the collider's own object, so a test can reach both through the body it
    // gets back.
    RigidBody& b = c.object().addComponent<RigidBody>();
    b.setMass(mass);
    b.setUseGravity(false);
    return b;
}

TEST_F(PhysicsTest, ForcesChangeVelocityByTheirModeAndMass) {
    // A force acts for one step and an impulse at once, both divided by the mass: 10 x 0.02 / 2 =
    // 0.1 for the force on twice the mass, and 10 / 2 = 5 for the impulse.
    struct Case {
        const char* name;
        float mass;
        ForceMode mode;
        float push;
        float deltaV;
    } cases[] = {
        {"force over one step", 1, ForceMode::Force, 10, 0.2f},
        {"impulse", 1, ForceMode::Impulse, 10, 10},
        {"force on twice the mass", 2, ForceMode::Force, 10, 0.1f},
        {"impulse on twice the mass", 2, ForceMode::Impulse, 10, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody& b = freeBall(ball(c.name, {0, 0, 0}), c.mass);
        // Starting with a speed of 1 shows that the push adds to the velocity and does not replace
        // it. The step that follows lets the body move freely before it is pushed.
        b.setVelocity({1, 0, 0});
        steps(1);
        b.addForce({c.push, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(b.velocity().x - 1, c.deltaV, 1e-4f);
        EXPECT_NEAR(b.velocity().y, 0, 1e-6f);
        // The balls of all cases start at the origin, so each is switched off before the next one
        // would overlap it.
        b.object().setActive(false);
    }
}

TEST_F(PhysicsTest, ASpinLimitCutsTheSpinAfterEveryStepAndKeepsItsAxis) {
    struct Case {
        const char* name;
        float limit;  // negative: none set
        float spin;   // radians per second after the torque's step
    } cases[] = {
        {"no limit", -1, 200},
        {"limited", 50, 50},
        {"a limit above the spin changes nothing", 500, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A torque of 1000 for one step of 0.02 s on a ball of inertia 2/5 x 1 x 0.5^2 = 0.1.
        RigidBody& b = freeBall(ball(c.name, {0, 0, 0}), 1);
        // A negative limit leaves the setter uncalled, so that case runs with the body's default
        // limit.
        if (c.limit >= 0) b.setMaxAngularVelocity(c.limit);
        // Drag would take off part of the spin within the same step and spoil the exact figure.
        b.setAngularDrag(0);
        b.addTorque({0, 0, 1000}, ForceMode::Force);
        steps(1);
        // The torque gives 1000 x 0.02 / 0.1 = 200 radians per second, which the limit of 50 cuts
        // to 50. Checking the length and then z alone shows that the cut shortened the spin and
        // left it about Z.
        EXPECT_NEAR(glm::length(b.angularVelocity()), c.spin, c.spin * 1e-3f);
        EXPECT_NEAR(b.angularVelocity().z, c.spin, c.spin * 1e-3f);
        b.object().setActive(false);
    }
}

TEST_F(PhysicsTest, AnExplosionFallsOffLinearlyToNothingAtItsRadius) {
    const float force = 10, radius = 4;
    // The push is force x (1 - distance / radius), away from the centre: one unit out of four
    // gives 10 x 0.75 = 7.5, and 3.9 units give 10 x 0.025 = 0.25. The offset {3, 3, 3} is about
    // 5.2 long and so out of range, though each of its parts is below 4. At the centre itself
    // there is no direction away, and the full push goes up.
    struct Case {
        const char* name;
        Vec3 offset;  // of the body from the centre
        ForceMode mode;
        Vec3 deltaV;
    } cases[] = {
        {"at a quarter of the radius", {1, 0, 0}, ForceMode::Impulse, {7.5f, 0, 0}},
        {"at half the radius", {0, 0, -2}, ForceMode::Impulse, {0, 0, -5}},
        {"at half the radius, as a force", {2, 0, 0}, ForceMode::Force, {5 * kStep, 0, 0}},
        {"just inside the radius", {0, 3.9f, 0}, ForceMode::Impulse, {0, 0.25f, 0}},
        {"at the radius", {4, 0, 0}, ForceMode::Impulse, {0, 0, 0}},
        {"beyond the radius", {3, 3, 3}, ForceMode::Impulse, {0, 0, 0}},
        {"right at the centre", {0, 0, 0}, ForceMode::Impulse, {0, 10, 0}},
    };
    // The centre is away from the origin, so using a body's position in place of its offset would
    // give wrong results.
    const Vec3 centre{20, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody& b = freeBall(ball(c.name, centre + c.offset), 1);
        steps(1);
        b.addExplosionForce(force, centre, radius, c.mode);
        steps(1);
        // Taking the length of the difference checks strength and direction together.
        EXPECT_NEAR(glm::length(b.velocity() - c.deltaV), 0, 1e-4f)
            << b.velocity().x << " " << b.velocity().y << " " << b.velocity().z;
        b.object().setActive(false);
    }
}

TEST_F(PhysicsTest, ASleepingBodyWakesForAForce) {
    ground();
    RigidBody& b = body(ball("Ball", {0, 0.5f, 0}));
    // The ball starts at its resting height and is given up to 500 steps, ten seconds, to fall
    // asleep; the loop ends as soon as it does.
    for (int i = 0; i < 500 && !b.isSleeping(); ++i) steps(1);
    ASSERT_TRUE(b.isSleeping());
    b.addForce({0, 500, 0});
    // The force must wake the body at once, before any step is run.
    EXPECT_FALSE(b.isSleeping());
    steps(1);
    EXPECT_GT(b.velocity().y, 1.0f);
    EXPECT_GT(b.transform().position().y, 0.5f);
}

TEST_F(PhysicsTest, MoreTouchingPairsThanTheContactPoolsHoldAllStillCollide) {
    // Each ball on the ground is one contact; 700 is past the pools the world keeps ready.
    ground();
    std::vector<RigidBody*> balls;
    // The balls make 20 rows of 35, two units apart. With a radius of 0.5 they never touch one
    // another, so the contacts are those with the ground.
    for (int i = 0; i < 700; ++i)
        balls.push_back(
            &body(ball("Ball", {static_cast<float>(i % 35) * 2, 1, static_cast<float>(i / 35) * 2})));
    steps(100);
    // ASSERT ends the test at the first ball that is wrong, which saves hundreds of equal
    // messages.
    for (RigidBody* b : balls) ASSERT_NEAR(b->transform().position().y, 0.5f, 0.02f) << "a ball fell through";
}

TEST_F(PhysicsTest, BodiesAsleepOnWhatGoesAwayFall) {
    // Each case removes the support in a different way, for a fixed collider or for one with a
    // body. The sleeping box on top gets no push of its own, so it has to be woken by the loss of
    // what it rests on.
    const struct {
        const char* what;
        bool dynamicSupport;
        std::function<void(SceneObject& support, Scene& scene)> takeAway;
    } cases[] = {
        {"a table switched off", false, [](SceneObject& s, Scene&) { s.setActive(false); }},
        {"a table moved away", false,
         [](SceneObject& s, Scene&) {
             s.transform().setPosition(s.transform().position() + Vec3(0, 0, 50));
         }},
        {"a crate below switched off", true, [](SceneObject& s, Scene&) { s.setActive(false); }},
        {"a crate below destroyed", true,
         [](SceneObject& s, Scene& scene) {
             scene.destroy(s);
             // Flushing carries out the destruction here, so the steps that follow run without the
             // crate.
             scene.flushDestroyed();
         }},
    };
    ground();
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        x += 10;  // each stack on its own patch of ground
        BoxCollider& support = box("Support", {x, 0.5f, 0});
        if (c.dynamicSupport) body(support);
        // Its centre is one unit above the support's, so the two boxes touch from the start and
        // soon come to rest.
        RigidBody& top = body(box("Top", {x, 1.5f, 0}));
        for (int i = 0; i < 500 && !top.isSleeping(); ++i) steps(1);
        ASSERT_TRUE(top.isSleeping());
        c.takeAway(support.object(), scene());
        // Two seconds for a drop of one unit, from 1.5 to the resting height of 0.5.
        steps(100);
        EXPECT_NEAR(top.transform().position().y, 0.5f, 0.02f) << "it fell to the ground";
    }
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirObjectsAndFallOnceReleased) {
    ground();
    SceneObject& hand = object("Hand", {0, 5, 0});
    SceneObject& piece = scene().createObject("Piece", &hand.transform());
    piece.addComponent<BoxCollider>();
    RigidBody& held = piece.addComponent<RigidBody>();
    held.setKinematic(true);

    steps(50);
    // The comparison is exact: a second of steps may not shift a held body by even a rounding
    // error.
    EXPECT_EQ(piece.transform().position(), Vec3(0, 5, 0)) << "a kinematic body ignores gravity";

    // The parent is moved, not the piece, and no step is run before the ray, so the query itself
    // has to see the new place.
    hand.transform().setPosition({3, 6, 0});
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({3, 20, 0}, axis::down, 100, hit));
    EXPECT_EQ(hit.body, &held);
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-3f) << "the body follows its object";

    held.setKinematic(false);
    steps(1);
    float y1 = piece.transform().position().y;
    EXPECT_LT(y1, 6.0f);
    // One step of gravity drops it 9.81 x 0.02 x 0.02, about 0.004. A larger drop, or a shift in
    // x, would mean that the jump of the hand had been turned into speed.
    EXPECT_GT(y1, 6.0f - 0.01f) << "falls from where it was held, at rest";
    EXPECT_NEAR(piece.transform().position().x, 3.0f, 1e-4f);
    steps(150);
    EXPECT_NEAR(piece.transform().position().y, 0.5f, 0.02f) << "and lands";
}

TEST_F(PhysicsTest, MovingADynamicBodysObjectTeleportsItAndKeepsItsVelocity) {
    RigidBody& b = body(ball("Ball", {0, 20, 0}));
    steps(25);
    Vec3 v = b.velocity();
    // Half a second of falling gives about -4.9, so there is a clear velocity for the move to
    // keep.
    ASSERT_LT(v.y, -4.0f);
    b.transform().setPosition({7, 30, 0});
    steps(1);
    Vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, 7, 1e-4f);
    // A step adds gravity to the velocity first and then moves by the new velocity, so the drop
    // after the teleport uses v.y - 9.81 x 0.02.
    EXPECT_NEAR(p.y, 30 + (v.y - 9.81f * kStep) * kStep, 1e-3f);
}

// A body without a collider is stepped by the world itself, out of Bullet's way; it must move
// exactly as a body that Bullet steps and that touches nothing: a twin with a ball of the same
// inertia, far off.
TEST_F(PhysicsTest, ABodyWithoutAColliderMovesAsOneThatTouchesNothing) {
    // set runs once before the first step. everyStep, which may be empty, runs before each step,
    // because a force lasts for a single step and has to be given again.
    struct Case {
        const char* name;
        std::function<void(RigidBody&)> set;
        std::function<void(RigidBody&, int step)> everyStep;
    } cases[] = {
        {"thrown and falling",
         [](RigidBody& b) {
             b.setVelocity({3, 5, -1});
         },
         nullptr},
        {"pushed and spun against drag without gravity",
         [](RigidBody& b) {
             b.setUseGravity(false);
             b.setDrag(0.5f);
             b.setAngularDrag(0.2f);
             b.addTorque({0.2f, 0, 0.5f}, ForceMode::Impulse);
         },
         [](RigidBody& b, int) {
             b.addForce({1, 0, 0.5f});
         }},
        {"at rest without gravity it falls asleep, and a push wakes it",
         [](RigidBody& b) { b.setUseGravity(false); },
         [](RigidBody& b, int step) {
             // By step 140, after 2.8 seconds at rest, the body must be asleep. The push leaves 20
             // steps in which to wake and rise.
             if (step == 140) b.addForce({0, 40, 0});
         }},
    };
    const Vec3 off{50, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = object(c.name, {0, 10, 0});
        RigidBody& loose = o.addComponent<RigidBody>();
        RigidBody& twin = body(ball(c.name, Vec3(0, 10, 0) + off));
        loose.setMass(2);
        twin.setMass(2);
        // Both bodies get exactly the same calls in the same order, so any difference comes from
        // who steps them.
        for (RigidBody* b : {&loose, &twin}) c.set(*b);
        bool slept = false;
        for (int i = 0; i < 160; ++i) {
            for (RigidBody* b : {&loose, &twin})
                if (c.everyStep) c.everyStep(*b, i);
            steps(1);
            // The offset is added back before comparing, as the twin runs 50 units away along X.
            ASSERT_LT(glm::length(loose.transform().position() + off - twin.transform().position()), 1e-3f)
                << "step " << i;
            ASSERT_LT(glm::length(loose.velocity() - twin.velocity()), 1e-3f) << "step " << i;
            ASSERT_LT(glm::length(loose.angularVelocity() - twin.angularVelocity()), 1e-3f) << "step " << i;
            // A quaternion and its negative are the same rotation, so the sign of the dot product
            // is dropped.
            ASSERT_GT(std::abs(glm::dot(loose.transform().rotation(), twin.transform().rotation())),
                      1 - 1e-5f)
                << "step " << i;
            // Falling asleep and waking must happen on the same step for both, not merely at some
            // point.
            ASSERT_EQ(loose.isSleeping(), twin.isSleeping()) << "step " << i;
            slept = slept || loose.isSleeping();
        }
        // The case is picked by the word "asleep" in its name; renaming it without that word would
        // silently skip these checks.
        if (std::string(c.name).find("asleep") != std::string::npos) {
            EXPECT_TRUE(slept);
            EXPECT_FALSE(loose.isSleeping());
            EXPECT_GT(loose.transform().position().y, 10.1f);
        }
        o.setActive(false);
        twin.object().setActive(false);
    }
}

// A joint takes a body without a collider into Bullet's world, whichever comes first.
TEST_F(PhysicsTest, ABodyWithoutAColliderHangsOnItsJoint) {
    for (bool jointFirst : {true, false}) {
        SCOPED_TRACE(jointFirst ? "the joint with the body" : "the joint after the body flew free");
        // The second weight starts at x 20, clear of the first.
        SceneObject& o = object("Weight", {jointFirst ? 0.0f : 20.0f, 10, 0});
        if (!jointFirst) {
            o.addComponent<RigidBody>();
            steps(5);
        }
        auto& hinge = o.addComponent<HingeJoint>();
        // The anchor is in the weight's own space, so the pivot lies one unit to its left and the
        // weight starts level with it.
        hinge.anchor = {-1, 0, 0};
        hinge.axis = {0, 0, 1};
        // With the joint first, the connection is made when the body arrives, by which time the
        // anchor and axis are set. With the body already there, they are set after the joint was
        // added, so it has to reconnect to take them up.
        if (jointFirst)
            o.addComponent<RigidBody>();
        else
            hinge.reconnect();
        ASSERT_TRUE(hinge.isConnected());
        const Vec3 pivot = o.transform().transformPoint(hinge.anchor);
        float lowest = pivot.y;
        for (int i = 0; i < 100; ++i) {
            steps(1);
            // The anchor, carried along by the weight, must stay on the pivot's place in the world
            // at every step, not just at the end.
            ASSERT_LT(glm::length(o.transform().transformPoint(hinge.anchor) - pivot), 0.02f) << "step " << i;
            lowest = std::min(lowest, o.transform().position().y);
        }
        // The arm is one unit long, so a drop of more than 0.9 means it swung almost to the
        // bottom.
        EXPECT_LT(lowest, pivot.y - 0.9f) << "it swung down on the hinge";
        o.setActive(false);
    }
}

// Bodies of every shape falling onto the ground and onto one another.
std::vector<float> runPile() {
    // Each run gets a game of its own, so nothing left in the world by the first can affect the
    // second.
    testing_support::TestGame t;
    Scene& s = t.scene();
    s.createObject("Ground").addComponent<GroundCollider>();
    std::vector<SceneObject*> bodies;
    for (int i = 0; i < 12; ++i) {
        // Positions, angles, shapes and masses are all worked out from the index, with nothing
        // random, so both runs start the same. The small shifts in x and z make the stack topple
        // and the bodies strike one another.
        SceneObject& o = s.createObject("B" + std::to_string(i));
        o.transform().setPosition({0.13f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                                   0.07f * static_cast<float>(i % 4)});
        o.transform().setEulerAngles({11.0f * static_cast<float>(i), 7.0f * static_cast<float>(i), 0});
        if (i % 2)
            o.addComponent<BoxCollider>().setSize({1, 0.5f, 0.8f});
        else
            o.addComponent<SphereCollider>().setRadius(0.4f);
        o.addComponent<RigidBody>().setMass(1 + static_cast<float>(i % 3));
        bodies.push_back(&o);
    }
    PhysicsWorld& w = PhysicsWorld::of(s);
    // Every third step is half as long, starting with the first, so that steps of unequal length
    // are covered too: 100 of 0.01 s and 200 of 0.02 s make five seconds.
    for (int i = 0; i < 300; ++i) w.step(i % 3 ? kStep : kStep / 2);
    std::vector<float> out;
    for (SceneObject* o : bodies) {
        Vec3 p = o->transform().position();
        Quat q = o->transform().rotation();
        // Seven floats for each body, in the order of creation; the test below relies on this
        // layout.
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST(PhysicsDeterminism, TheSameSceneSteppedTheSameWayEndsInTheSamePlaceBitForBit) {
    std::vector<float> first = runPile();
    std::vector<float> second = runPile();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats: even 0 and -0 would count as different.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // Index 1 is the height of B0, a ball of radius 0.4, which rests with its centre near 0.4.
    EXPECT_LT(first[1], 0.5f) << "the lowest ball came to rest on the ground";
}

TEST_F(PhysicsTest, ATemplateWithABodyDroppedIntoASceneFallsLandsAndSettles) {
    t.writeTemplate("Crate", R"({"name": "Crate", "components": [
        {"type": "RigidBody", "mass": 3},
        {"type": "BoxCollider", "size": [1, 1, 1]}
    ]})");
    t.writeScene("Yard", R"({"objects": [
        {"name": "Ground", "components": [{"type": "GroundCollider"}]}
    ]})");
    // The scene is loaded before the template is instantiated, so that scene() below is the yard
    // with its ground.
    ASSERT_TRUE(t.game().loadSceneNow("Yard"));
    auto crateTemplate = Asset<Template>::load("Crate");
    ASSERT_TRUE(crateTemplate);
    SceneObject* crate = scene().instantiate(*crateTemplate, {0, 4, 0}, fromEuler({0, 30, 0}));
    ASSERT_TRUE(crate);
    auto* rb = crate->getComponent<RigidBody>();

    // This runs the game loop rather than stepping the world directly. In 0.3 s a free fall covers
    // about 0.44 and reaches about 2.9 units a second, so both checks have some room.
    t.seconds(0.3);
    EXPECT_LT(crate->transform().position().y, 4.0f - 0.3f) << "falls";
    EXPECT_LT(rb->velocity().y, -2.0f);
    t.seconds(5);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f) << "lands on the ground";
    EXPECT_TRUE(rb->isSleeping()) << "and settles";
    Vec3 rested = crate->transform().position();
    t.seconds(1);
    // Once asleep it may not creep at all, so the positions must be equal to the bit.
    EXPECT_EQ(crate->transform().position(), rested);
}

TEST_F(PhysicsTest, ARagdollTemplatesBonesStayJoinedAndTurnOnlyAsTheirJointsAllow) {
    // Both anchors mark a point 0.4 above the parent's centre: the spine is 0.8 up with its anchor
    // 0.4 below, the head 0.6 up with its anchor 0.2 below. The loop measures against that point,
    // so changing these positions means changing it too.
    t.writeTemplate("Doll", R"({"name": "Hips", "components": [
        {"type": "RigidBody", "mass": 10}, {"type": "CapsuleCollider", "radius": 0.2, "height": 0.8}],
      "children": [{"name": "Spine", "position": [0, 0.8, 0], "components": [
          {"type": "RigidBody", "mass": 5}, {"type": "CapsuleCollider", "radius": 0.2, "height": 0.8},
          {"type": "ConeTwistJoint", "connectedBody": "Hips", "anchor": [0, -0.4, 0], "axis": [0, 1, 0]}],
        "children": [{"name": "Head", "position": [0, 0.6, 0], "components": [
          {"type": "RigidBody", "mass": 2}, {"type": "SphereCollider", "radius": 0.2},
          {"type": "HingeJoint", "connectedBody": "Hips/Spine", "anchor": [0, -0.2, 0], "axis": [1, 0, 0],
           "useLimits": true, "minLimit": -20, "maxLimit": 20}]}]}]})");
    ground();
    auto doll = Asset<Template>::load("Doll");
    ASSERT_TRUE(doll);
    // Tilted by 80 degrees, the doll comes down almost flat, and the landing strains its joints.
    SceneObject* hips = scene().instantiate(*doll, {0, 3, 0}, fromEuler({0, 0, 80}));
    SceneObject& spine = hips->transform().child(0)->object();
    SceneObject& head = spine.transform().child(0)->object();
    auto* cone = spine.getComponent<ConeTwistJoint>();
    auto* hinge = head.getComponent<HingeJoint>();
    ASSERT_TRUE(cone->isConnected());
    ASSERT_TRUE(hinge->isConnected());
    EXPECT_EQ(cone->connectedBody.get(), hips->getComponent<RigidBody>())
        << "the copy holds on to its own hips";

    // The head's rotation relative to the spine before anything moves, from which the bend is
    // measured.
    Quat restHeadInSpine = glm::inverse(spine.transform().rotation()) * head.transform().rotation();
    // Tries to bend the neck sideways, which its hinge does not allow.
    head.getComponent<RigidBody>()->addTorque({0, 0.3f, 0.3f}, ForceMode::Impulse);
    for (int i = 0; i < 200; ++i) {
        steps(1);
        // The spine's anchor, seen from the hips, stays where it was at the start.
        Vec3 inHips =
            hips->transform().inverseTransformPoint(spine.transform().transformPoint({0, -0.4f, 0}));
        ASSERT_LT(glm::length(inHips - Vec3(0, 0.4f, 0)), 0.05f) << "step " << i;
        Vec3 inSpine =
            spine.transform().inverseTransformPoint(head.transform().transformPoint({0, -0.2f, 0}));
        ASSERT_LT(glm::length(inSpine - Vec3(0, 0.4f, 0)), 0.05f) << "step " << i;
        // The rest pose is taken out of the current relative rotation, so what remains is the turn
        // since the start, and none at all in the rest pose.
        Quat bend = glm::inverse(restHeadInSpine) * glm::inverse(spine.transform().rotation()) *
                    head.transform().rotation();
        float angle = glm::degrees(glm::angle(bend));
        ASSERT_LT(angle, 20 + 8.0f) << "step " << i << ": the limit gives a little on impact, no more";
        // Axis times angle splits the turn into degrees about each axis. X is the hinge's own
        // axis; whatever shows in y and z is a turn the hinge should stop, with three degrees
        // allowed for give.
        Vec3 turn = glm::axis(bend) * angle;
        ASSERT_LT(glm::length(Vec3(0, turn.y, turn.z)), 3.0f)
            << "step " << i << ": the neck turns about its hinge only";
    }
    EXPECT_LT(hips->transform().position().y, 0.5f) << "the doll fell";
}

}  // namespace
