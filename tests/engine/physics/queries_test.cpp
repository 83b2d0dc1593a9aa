// Ray and overlap queries: what they find, what they skip, and what a hit says.

#include <algorithm>
#include <limits>
#include <set>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Sets up small scenes of colliders and compares what raycast, raycastAll, overlapSphere and
// sphereCast report with tables of expected names, distances and normals. The Queries fixture lays
// one fixed row along Z for its table tests, while tests on PhysicsTest build scenes of their own.
// The first tests query right after placing things, with no step between. The last two step the
// world first, because they follow shapes whose size or place is out of range: those must drop out
// with a log line while rays still find the rest.
constexpr int kMaskedLayer = 8;
// The default mask with one bit cleared. The layer of "Masked" is part of the default mask, so it
// has to be taken out by hand; "Ignore Raycast" is already absent from it, which is why "Unseen"
// turns up under ~0u alone.
const std::uint32_t kWithoutMasked = Layers::defaultQueryMask() & ~Layers::maskOf(kMaskedLayer);

// A set has no order and swallows repeats, so a caller that cares about a collider reported twice
// must also compare the number of hits.
std::set<std::string> names(const std::vector<RaycastHit>& hits) {
    std::set<std::string> out;
    for (const auto& h : hits) out.insert(h.collider->object().name());
    return out;
}

// Three boxes in a row along +Z and a ball-shaped mesh after them, with a box on a layer the
// queries mask out, a trigger, and a box on "Ignore Raycast" on the same line.
class Queries : public PhysicsTest {
  protected:
    // Boxes default to one unit a side, so A fills z 4.5 to 5.5, Masked 6.5 to 7.5 and B 9.5 to
    // 10.5. The distances and radii in the tables below are chosen against these faces; moving a
    // box means working them out again.
    void SetUp() override {
        box("A", {0, 0, 5});
        box("B", {0, 0, 10});
        box("C", {0, 0, 15});
        object("Mesh", {0, 0, 20}).addComponent<MeshCollider>().setMesh("sphere");
        box("Masked", {0, 0, 7}).object().setLayer(kMaskedLayer);
        box("Trigger", {0, 0, 12}).setTrigger(true);
        box("Unseen", {0, 0, 13}).object().setLayer(Layers::kIgnoreRaycast);
    }
};

// One ray and its outcome. The hits are compared without order; what comes first along the ray is
// checked through nearest, with a separate raycast call.
struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    std::set<std::string> hits;
    const char* nearest;  // "" when nothing is hit
};

// Each case goes through raycastAll and then raycast with the same arguments, so the two must
// agree on the mask, the length and whether there is anything to hit.
TEST_F(Queries, RaysFindEveryColliderTheyCrossAndSkipMaskedOnesAndTriggers) {
    const float inf = std::numeric_limits<float>::infinity();
    // The length is in world units, whatever the length of the direction: {0, 0, 7} with 100 finds
    // the same row as {0, 0, 1}. A length of 8 passes A's face at 4.5 and ends before B's at 9.5.
    // A zero direction or zero length finds nothing, even with every layer let in.
    const RayCase cases[] = {
        {"along the row", {0, 0, 0}, {0, 0, 1}, 100, kWithoutMasked, {"A", "B", "C", "Mesh"}, "A"},
        {"without a length limit", {0, 0, 0}, {0, 0, 1}, inf, kWithoutMasked, {"A", "B", "C", "Mesh"}, "A"},
        {"an unnormalised direction",
         {0, 0, 0},
         {0, 0, 7},
         100,
         kWithoutMasked,
         {"A", "B", "C", "Mesh"},
         "A"},
        {"stopping short of the second", {0, 0, 0}, {0, 0, 1}, 8, kWithoutMasked, {"A"}, "A"},
        {"back from the far end",
         {0, 0, 25},
         {0, 0, -1},
         100,
         kWithoutMasked,
         {"A", "B", "C", "Mesh"},
         "Mesh"},
        {"the default mask",
         {0, 0, 0},
         {0, 0, 1},
         100,
         Layers::defaultQueryMask(),
         {"A", "Masked", "B", "C", "Mesh"},
         "A"},
        {"every layer", {0, 0, 0}, {0, 0, 1}, 100, ~0u, {"A", "Masked", "B", "Unseen", "C", "Mesh"}, "A"},
        {"only the masked layer",
         {0, 0, 0},
         {0, 0, 1},
         100,
         Layers::maskOf(kMaskedLayer),
         {"Masked"},
         "Masked"},
        {"a zero direction", {0, 0, 0}, {0, 0, 0}, 100, ~0u, {}, ""},
        {"a zero length", {0, 0, 0}, {0, 0, 1}, 0, ~0u, {}, ""},
        {"past the row", {0, 0, 0}, {1, 0, 0}, inf, ~0u, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& hits = world().raycastAll(c.origin, c.direction, c.maxDistance, c.mask);
        EXPECT_EQ(names(hits), c.hits);
        // The comparison of names above cannot see a repeat, so the count is checked too.
        EXPECT_EQ(hits.size(), c.hits.size()) << "a collider came back twice";
        // The lower bound keeps the zero direction from dividing by zero: 0 / 1e-9 gives a zero
        // vector. That case expects no hits, so the loop below has nothing to check with it.
        Vec3 dir = c.direction / std::max(glm::length(c.direction), 1e-9f);
        for (const auto& h : hits) {
            // Every collider is one unit across, on the Z axis: the ray enters it half a unit before
            // its centre, once.
            float centre = h.collider->transform().position().z;
            // Going forward, A at 5 is entered at 4.5; coming back from z 25, dir.z is -1 and A is
            // entered at 5.5.
            EXPECT_NEAR(h.point.z, centre - 0.5f * dir.z, 1e-3f) << h.collider->object().name();
            EXPECT_NEAR(h.distance, glm::length(h.point - c.origin), 1e-3f);
            // The ray meets the mesh at a vertex, where its triangles lean a little.
            EXPECT_NEAR(glm::dot(h.normal, dir), -1.0f,
                        h.collider->object().name() == "Mesh" ? 0.05f : 1e-3f);
            // Nothing in the row has a rigid body, so a hit names the collider's own object and
            // its body is null.
            EXPECT_EQ(h.object, &h.collider->object());
            EXPECT_EQ(h.body, nullptr);
        }
        RaycastHit nearest;
        bool found = world().raycast(c.origin, c.direction, c.maxDistance, nearest, c.mask);
        // Whether a nearest name is given decides if raycast must succeed; the hit is read after a
        // success and not otherwise.
        EXPECT_EQ(found, *c.nearest != '\0');
        if (found) {
            EXPECT_EQ(nearest.collider->object().name(), c.nearest);
        }
    }
}

// The spheres are sized against the faces of the row. With radius 1, a centre at 3.6 reaches z
// 4.6, past A's face at 4.5, while a centre at 3.4 stops at 4.4. The sphere around the trigger
// ends at 12.4, before "Unseen" begins at 12.5, so an empty result there is due to the trigger
// being skipped.
TEST_F(Queries, OverlapSphereFindsTouchingCollidersOnceAndSkipsMaskedOnesAndTriggers) {
    struct Case {
        const char* name;
        Vec3 centre;
        float radius;
        std::uint32_t mask;
        std::set<std::string> found;
    } cases[] = {
        {"around the trigger", {0, 0, 12}, 0.4f, ~0u, {}},
        {"reaching A's face", {0, 0, 3.6f}, 1.0f, ~0u, {"A"}},
        {"just short of A's face", {0, 0, 3.4f}, 1.0f, ~0u, {}},
        {"inside A", {0, 0.2f, 5}, 0.1f, ~0u, {"A"}},
        {"over A and the masked box", {0, 0, 6}, 1.2f, kWithoutMasked, {"A"}},
        {"over A and the masked box, every layer", {0, 0, 6}, 1.2f, ~0u, {"A", "Masked"}},
        {"over the whole row", {0, 0, 10}, 6, kWithoutMasked, {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A multiset keeps repeats, so a collider returned twice makes the comparison fail.
        std::multiset<std::string> found;
        for (Collider* col : world().overlapSphere(c.centre, c.radius, c.mask))
            found.insert(col->object().name());
        EXPECT_EQ(found, std::multiset<std::string>(c.found.begin(), c.found.end()));
    }
}

TEST_F(PhysicsTest, ASphereCastStopsAtTheFirstColliderItsSphereTouchesAndCanPassThroughAThing) {
    // A thing made of two parts on the way, and a wall behind it.
    SceneObject& thing = object("Thing", {0, 0, 4});
    // The part is a child one unit further on, at z 5, with a box of its own. Passing through the
    // thing must therefore skip its children's colliders as well, or the second case would stop at
    // "Part".
    SceneObject& part = scene().createObject("Part", &thing.transform());
    part.transform().setLocalPosition(Vec3(0, 0, 1));
    part.addComponent<BoxCollider>();
    thing.addComponent<BoxCollider>();
    box("Wall", {0, 0, 10}, Vec3(4, 4, 1));
    struct Case {
        const char* name;
        const SceneObject* passThrough;
        const char* hit;
        float distance;  // of the sphere's centre when it touches
    };
    // The distance is that of the face less the sphere's radius: the thing's face is at 4 - 0.5 =
    // 3.5, so the centre stops at 3. Letting the child through does not let its parent through,
    // hence the third case.
    const Case cases[] = {
        {"the thing's near face", nullptr, "Thing", 3.5f - 0.5f},
        {"through the thing to the wall", &thing, "Wall", 9.5f - 0.5f},
        {"through its part alone: the thing itself", &part, "Thing", 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(world().sphereCast(Vec3(0), 0.5f, axis::forward, 20, hit, Layers::defaultQueryMask(),
                                       nullptr, c.passThrough));
        EXPECT_EQ(hit.collider->object().name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
    }
    RaycastHit hit;
    // After 2.9 units the front of the sphere is at 3.4, a tenth short of the thing's face.
    EXPECT_FALSE(world().sphereCast(Vec3(0), 0.5f, axis::forward, 2.9f, hit));
}

TEST_F(PhysicsTest, AHitOnABodysColliderNamesTheBodysObjectAndTheCollidersOwn) {
    SceneObject& crate = object("Crate", {0, 0, 5});
    RigidBody& rb = crate.addComponent<RigidBody>();
    rb.setKinematic(true);
    // The lid has a collider but no body, so its collider belongs to the body on its parent. It
    // sits at z 4, nearer the ray than the crate.
    SceneObject& lid = scene().createObject("Lid", &crate.transform());
    lid.transform().setLocalPosition({0, 0, -1});
    auto& lidCollider = lid.addComponent<BoxCollider>();
    auto& crateCollider = crate.addComponent<BoxCollider>();

    const auto& hits = world().raycastAll({0, 0, 0}, {0, 0, 1}, 100);
    std::set<Collider*> struck;
    for (const auto& h : hits) {
        struck.insert(h.collider);
        // Both hits name the crate as their object, though one struck the lid; the collider field
        // is what tells the parts apart.
        EXPECT_EQ(h.object, &crate);
        EXPECT_EQ(h.body, &rb);
    }
    EXPECT_EQ(struck, (std::set<Collider*>{&lidCollider, &crateCollider}));
    EXPECT_EQ(lidCollider.attachedRigidbody(), &rb);
    RaycastHit nearest;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, nearest));
    EXPECT_EQ(nearest.collider, &lidCollider);
    // The lid's centre at 5 - 1 = 4, less half a unit, puts its near face at 3.5.
    EXPECT_NEAR(nearest.distance, 3.5f, 1e-3f);

    // Moving the crate by hand takes its colliders along before the next query.
    crate.transform().setPosition({0, 0, 9});
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, nearest));
    EXPECT_EQ(nearest.collider, &lidCollider);
    EXPECT_NEAR(nearest.distance, 7.5f, 1e-3f);
}

TEST_F(PhysicsTest, RaysWithoutALengthLimitReachTheGround) {
    EXPECT_FALSE(world().hasGround());
    GroundCollider& g = ground(2);
    EXPECT_TRUE(world().hasGround());
    // Rows of three samples along X, one row after another along Z. A sample is multiplied by the
    // ground's size in Y and added to the ground's height.
    const std::vector<float> slope = {0, 1, 2, 0, 1, 2, 0, 1, 2};  // rising along X
    struct Case {
        const char* name;
        Vec3 size;
        std::vector<float> heights;
        int columns;
        Vec3 from;
        float groundY;
        bool complains;
    } cases[] = {
        {"a plane, from high above", {2000, 1, 2000}, {}, 0, {30, 5000, -40}, 2, false},
        {"a plane, near its edge", {2000, 1, 2000}, {}, 0, {990, 5, -990}, 2, false},
        {"a height field's low side", {10, 2, 10}, slope, 3, {-5, 50, 0}, 2, false},
        {"half way up a height field", {10, 2, 10}, slope, 3, {2.5f, 50, 3}, 5, false},
        {"a height field rising along Z", {10, 2, 10}, {0, 0, 1, 1, 2, 2}, 2, {0, 50, 4}, 5.6f, false},
        {"a height field that does not add up lies flat", {10, 2, 10}, {0, 1, 2, 3}, 3, {1, 50, 1}, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing starts before the setters because they are what may complain, and each case
        // gets a fresh log so that one complaint cannot count for another.
        LogCapture log;
        g.setSize(c.size);
        g.setHeightField(c.heights, c.columns);
        EXPECT_EQ(log.containsSubstring("GroundCollider on \"Ground\""), c.complains);
        RaycastHit hit;
        ASSERT_TRUE(world().raycast(c.from, axis::down, PhysicsWorld::kUnlimited, hit));
        EXPECT_EQ(hit.collider, &g);
        EXPECT_NEAR(hit.point.y, c.groundY, 1e-3f);
        // The first ray is 4998 units long, where neighbouring floats are about 0.0005 apart, so
        // the distance gets more room than the point.
        EXPECT_NEAR(hit.distance, c.from.y - c.groundY, 1e-2f);
    }
}

}  // namespace

namespace {

TEST_F(PhysicsTest, AColliderBeyondTheWorldsReachIsKeptOutAndTheRestWorks) {
    // Enough scenery for the broadphase to rebuild its tree, which such a shape used to corrupt.
    for (int i = 0; i < 150; ++i)
        box("Crate " + std::to_string(i),
            {static_cast<float>(i % 15) * 3, 0.5f, static_cast<float>(i / 15) * 3});
    const struct {
        const char* what;
        Vec3 position, scale;
    } cases[] = {
        {"a typo in a scale", {0, 50, 0}, {1e13f, 1, 1}},
        {"a typo in a position", {3e38f, 0, 0}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        // Each rock stays in the scene for the following cases, so the checks also run with
        // earlier rejected shapes around.
        SCOPED_TRACE(c.what);
        LogCapture log;
        SceneObject& rock = object(std::string("Rock ") + c.what, c.position);
        rock.transform().setLocalScale(c.scale);
        rock.addComponent<SphereCollider>();
        steps(3);
        EXPECT_TRUE(log.containsSubstring("kept out of the world"));
        RaycastHit hit;
        // Crate 0 stands at the origin. The rock with the huge scale is centred at y 50, right on
        // this ray, so reaching the crate shows that the rock is not in the world.
        ASSERT_TRUE(world().raycast({0, 100, 0}, axis::down, 200, hit));
        EXPECT_EQ(hit.collider->object().name(), "Crate 0");
    }
    // Moved out of reach later, it leaves the world rather than take the tree with it.
    BoxCollider& wanderer = box("Wanderer", {0, 20, 0});
    steps(1);
    LogCapture log;
    wanderer.transform().setPosition({0, 20, 5e37f});
    steps(3);
    EXPECT_TRUE(log.containsSubstring("Wanderer"));
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 100, 0}, axis::down, 200, hit));
    EXPECT_EQ(hit.collider->object().name(), "Crate 0");
}

}  // namespace

namespace {

TEST_F(PhysicsTest, WhatGoesBeyondTheWorldsReachIsKeptOutUntilItComesBack) {
    // Enough scenery for the broadphase to rebuild its tree, which a body out there used to
    // corrupt (freed twice).
    for (int i = 0; i < 150; ++i)
        box("Crate " + std::to_string(i),
            {static_cast<float>(i % 15) * 3, 0.5f, static_cast<float>(i / 15) * 3});
    ground();
    const Vec3 far(1e20f);
    // The flags choose how each object gets out of reach: created there, carried by its parent,
    // flung by its own speed or, with none of these set, moved by its transform.
    const struct {
        const char* name;
        bool body, hinged, placedThere, carried, flung;
    } cases[] = {
        {"a body placed out there", true, false, true, false, false},
        {"a body moved out there", true, false, false, false, false},
        {"a body carried out there by its parent", true, false, false, true, false},
        {"a hinged body moved out there", true, true, false, false, false},
        {"a body flung out there", true, false, false, false, true},
        {"a collider moved out there", false, false, false, false, false},
    };
    float x = -10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case takes the next place to the left, -13, -16 and so on, clear of the crates,
        // which start at x 0, and of the objects earlier cases left behind.
        const Vec3 home(x -= 3, 5, 0);
        LogCapture log;
        // The carrier stays at the origin while the object is put at its home, so setting the
        // carrier back to zero later brings the object home too.
        SceneObject* carrier = c.carried ? &scene().createObject("Carrier") : nullptr;
        SceneObject& o = scene().createObject(c.name, carrier ? &carrier->transform() : nullptr);
        o.transform().setPosition(c.placedThere ? far : home);
        o.addComponent<SphereCollider>();
        if (c.body) o.addComponent<RigidBody>();
        if (c.hinged) o.addComponent<HingeJoint>();
        steps(3);
        Transform& moved = carrier ? carrier->transform() : o.transform();
        if (c.flung) {
            o.getComponent<RigidBody>()->setVelocity({0, 1e5f, 0});
            // 550 steps of 0.02 s are 11 s, which at 1e5 units a second is 1.1 million up; gravity
            // takes back only some 600 of that.
            steps(550);
            ASSERT_GT(o.transform().position().y, 1e6f);
        } else if (!c.placedThere) {
            moved.setPosition(far);
        }
        steps(3);
        // Exactly one line may name the object and say it was kept out, although several steps run
        // while it is out there.
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [&](const std::string& l) {
                                    return l.find(c.name) != std::string::npos &&
                                           l.find("kept out of the world") != std::string::npos;
                                }),
                  1)
            << ::testing::PrintToString(log.lines());
        RaycastHit hit;
        ASSERT_TRUE(world().raycast({0, 100, 0}, axis::down, 200, hit));
        EXPECT_EQ(hit.collider->object().name(), "Crate 0");

        // Back within reach, it is in the world again: a free body falls to the ground, a hinged
        // one hangs on its joint, a collider is found where it stands.
        if (carrier)
            carrier->transform().setPosition(Vec3(0));
        else
            o.transform().setPosition(home);
        // Without this the body would still have its upward speed and leave again.
        if (c.flung) o.getComponent<RigidBody>()->setVelocity(Vec3(0));
        // Two seconds are enough: the fall from 5 to 0.5 takes just under one.
        steps(100);
        ASSERT_TRUE(world().raycast({home.x, 100, 0}, axis::down, 200, hit));
        EXPECT_EQ(&hit.collider->object(), &o);
        const bool falls = c.body && !c.hinged;
        EXPECT_NEAR(o.transform().position().y, falls ? 0.5f : 5.0f, 0.05f);
        // The whole log is counted here, so coming back must not add a line of any kind.
        EXPECT_EQ(log.lines().size(), 1u) << "said once";
    }
}

}  // namespace
