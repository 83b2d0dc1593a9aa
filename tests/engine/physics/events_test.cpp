// Trigger and contact events: once per entry, once per touch.

#include <functional>

#include "engine/physics/contact.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using physics_test::kStep;
using physics_test::PhysicsTest;

namespace {

// Keeps the events in the order they arrive, so a test can compare counts between steps. Colliders
// are held by address and must outlive the log's use, while each contact is stored as a copy.
class EventLog : public Component {
  public:
    std::vector<Collider*> entered;
    std::vector<Contact> touches;
    void triggerEntered(Collider& other) override { entered.push_back(&other); }
    void touched(const Contact& contact) override { touches.push_back(contact); }
};

// One kind of visitor: make() puts it in the scene and moveTo() brings its centre to a given x.
// The test body is the same for all kinds, so whatever differs between them has to live in these
// two functions.
struct Mover {
    const char* name;
    std::function<Collider&(Scene&)> make;
    std::function<void(Collider&, float x)> moveTo;
};

class TriggerEntry : public PhysicsTest, public ::testing::WithParamInterface<Mover> {};

TEST_P(TriggerEntry, FiresOncePerEntryAndAgainAfterLeaving) {
    // With a size of 2 the volume covers x from -1 to 1, so -5 and 5 are well outside, and 0.3,
    // -0.3 and 0.2 are all inside.
    BoxCollider& volume = box("Volume", {0, 0, 0}, Vec3(2));
    volume.setTrigger(true);
    auto& log = volume.object().addComponent<EventLog>();
    Collider& visitor = GetParam().make(scene());

    // Each position is held for two steps: a dynamic body is seen where it arrived one step on.
    const struct {
        float x;
        size_t entries;
    } path[] = {{-5, 0}, {0, 1}, {0.3f, 1}, {-0.3f, 1}, {5, 1}, {0.2f, 2}, {0.2f, 2}, {-5, 2}};
    for (const auto& p : path) {
        GetParam().moveTo(visitor, p.x);
        steps(2);
        // Stops at the first wrong total, because every later one builds on it.
        ASSERT_EQ(log.entered.size(), p.entries) << "at x = " << p.x;
    }
    for (Collider* c : log.entered) EXPECT_EQ(c, &visitor);
}

Collider& visitorBall(Scene& scene) {
    SceneObject& o = scene.createObject("Visitor");
    // The same place as the first stop of the path, so that stop moves nothing and expects no
    // entry.
    o.transform().setPosition({-5, 0, 0});
    return o.addComponent<SphereCollider>();
}

INSTANTIATE_TEST_SUITE_P(
    Visitors, TriggerEntry,
    ::testing::Values(Mover{"dynamic",
                            [](Scene& s) -> Collider& {
                                Collider& c = visitorBall(s);
                                // Gravity would pull the ball off the line through the volume
                                // while it waits at a stop.
                                c.object().addComponent<RigidBody>().setUseGravity(false);
                                return c;
                            },
                            // Flies there within one step and stops.
                            [](Collider& c, float x) {
                                auto* rb = c.object().getComponent<RigidBody>();
                                float from = c.transform().position().x;
                                // Distance over step length: from -5 to 0 this is 5 / 0.02 = 250
                                // units per second, which covers the 5 units in one step.
                                rb->setVelocity({(x - from) / kStep, 0, 0});
                                PhysicsWorld::of(*c.scene()).step(kStep);
                                // Left at 250 units per second, the ball would travel another 10
                                // units during the two steps that follow.
                                rb->setVelocity(Vec3(0));
                            }},
                      Mover{"kinematic",
                            [](Scene& s) -> Collider& {
                                Collider& c = visitorBall(s);
                                c.object().addComponent<RigidBody>().setKinematic(true);
                                return c;
                            },
                            [](Collider& c, float x) {
                                c.transform().setPosition({x, 0, 0});
                            }},
                      Mover{"without a body", [](Scene& s) -> Collider& { return visitorBall(s); },
                            [](Collider& c, float x) {
                                c.transform().setPosition({x, 0, 0});
                            }}),
    [](const ::testing::TestParamInfo<Mover>& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so "without
        // a body" becomes "without_a_body".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(PhysicsTest, ATriggerSwitchedOnAroundASleepingBodySeesIt) {
    ground();
    RigidBody& resting = body(ball("Resting", {0, 0.5f, 0}));
    BoxCollider& volume = box("Volume", {0, 0.5f, 0}, Vec3(2));
    volume.setTrigger(true);
    auto& log = volume.object().addComponent<EventLog>();
    // Off while the ball settles, so the ball falls asleep with no trigger around it.
    volume.object().setActive(false);
    for (int i = 0; i < 500 && !resting.isSleeping(); ++i) steps(1);
    ASSERT_TRUE(resting.isSleeping());
    // Nothing moves into the volume now: the overlap with a body already asleep has to be noticed
    // all the same.
    volume.object().setActive(true);
    steps(2);
    // The volume reaches from y = -0.5 to 1.5 and so cuts through the ground, yet the ball is the
    // one entry expected.
    ASSERT_EQ(log.entered.size(), 1u);
    EXPECT_EQ(log.entered[0]->object().name(), "Resting");
}

TEST_F(PhysicsTest, ABouncingBallTouchesTheGroundOncePerLanding) {
    struct Case {
        const char* name;
        float bounciness;
        float seconds;
        size_t landings;
    } cases[] = {
        // A perfect bounce from 1 m returns every 0.9 s: landings at 0.45, 1.35 and 2.26 s.
        {"bouncing", 1.0f, 2.5f, 3},
        // A dead drop lands once and then rests, asleep or not, without touching again.
        {"resting", 0.0f, 5.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestGame fresh;
        PhysicsWorld& w = PhysicsWorld::of(fresh.scene());
        SceneObject& floor = fresh.scene().createObject("Floor");
        floor.addComponent<GroundCollider>();
        auto& floorLog = floor.addComponent<EventLog>();
        SceneObject& ballObject = fresh.scene().createObject("Case");
        // One metre above the height of 0.5 at which the ball's centre rests.
        ballObject.transform().setPosition({0, 1.5f, 0});
        auto& shape = ballObject.addComponent<SphereCollider>();
        shape.setBounciness(c.bounciness);
        ballObject.addComponent<RigidBody>();
        auto& log = ballObject.addComponent<EventLog>();

        // Landings are also counted from the ball's height alone, so the expected number is
        // checked against the motion as well as against the events.
        size_t observed = 0;
        bool down = false;
        for (int i = 0; i * kStep < c.seconds; ++i) {
            w.step(kStep);
            bool nowDown = ballObject.transform().position().y < 0.5f + 0.05f;
            // Counts only the change from up to down. A ball that stays below 0.55 is one landing,
            // however many steps it lies there.
            if (nowDown && !down) ++observed;
            down = nowDown;
        }
        EXPECT_EQ(observed, c.landings);
        // Has to stop the test on a mismatch, since front() below needs at least one touch.
        ASSERT_EQ(log.touches.size(), c.landings);
        EXPECT_EQ(floorLog.touches.size(), c.landings);
        for (const Contact& contact : log.touches) {
            // Each side gets the contact from its own point of view: here collider is the ball's
            // shape and other the floor's. The floor's copy has its normal turned round, as
            // checked at the end.
            EXPECT_EQ(contact.collider, &shape);
            EXPECT_EQ(contact.other, floor.getComponent<GroundCollider>());
            EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f) << "pushes the ball up";
            EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
            // Bullet's bounces lose a little height each time.
            EXPECT_GT(contact.relativeSpeed, 3.0f);
            EXPECT_LT(contact.relativeSpeed, 4.6f);
        }
        // The first fall is 1 m: about 4.43 m/s.
        EXPECT_NEAR(log.touches.front().relativeSpeed, 4.43f, 0.2f);
        for (const Contact& contact : floorLog.touches) EXPECT_NEAR(contact.normal.y, -1.0f, 1e-3f);
    }
}

}  // namespace
