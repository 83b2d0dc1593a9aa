// Axis and Euler conventions, and world poses through a hierarchy.

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct AxisCase {
    Vec3 euler;
    Vec3 forward;
};

TEST(Transform, EulerAnglesFollowTheGameConventions) {
    // The last case combines two angles: a pitch of -30 lifts forward to (0, 0.5, 0.866), and the
    // yaw of 90 then swings its z part onto x.
    const AxisCase cases[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}},   // positive yaw turns right
        {{90, 0, 0}, {0, -1, 0}},  // positive pitch about +X turns the forward axis down
        {{0, 0, 90}, {0, 0, 1}},   // roll leaves forward alone
        {{-30, 90, 0}, {0.866025f, 0.5f, 0}},
    };
    for (const auto& c : cases) expectNear(fromEuler(c.euler) * axis::forward, c.forward);
    // A positive angle about the left axis looks up.
    EXPECT_GT((angleAxis(10, axis::left) * axis::forward).y, 0.1f);
    // Roll is applied first, then pitch, then yaw.
    expectNear(fromEuler({0, 0, 90}) * axis::right, {0, 1, 0});
    // Tells the order apart: roll first takes right to (0, 1, 0), which yaw leaves alone; yaw
    // first would end at (0, 0, -1).
    expectNear(fromEuler({0, 90, 90}) * axis::right, {0, 1, 0});
    expectNear(fromEuler({30, 0, 90}) * axis::right, {0, 0.866025f, 0.5f});
}

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 350, 5}, {0, 359.5f, 0}, {45, 180, 270}};
    for (const Vec3& e : cases) {
        // One rotation has many angle triples, so the numbers read back are checked for their
        // range, and then the rotation itself is compared.
        Vec3 back = toEuler(fromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation, whatever the numbers.
        Quat a = fromEuler(e), b = fromEuler(back);
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Transform, WorldPoseGoesThroughParentsAndReparentingKeepsIt) {
    testing_support::TestGame t;
    SceneObject& parent = t.scene().createObject("Parent");
    SceneObject& child = t.scene().createObject("Child", &parent.transform());
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    child.transform().setLocalPosition({0, 0, 2});
    // The parent's yaw of 90 turns the child's local +z into world +x, so 2 units ahead of x = 10
    // is 12.
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});

    // Without a parent the local pose is the world pose, so the local values must be rewritten for
    // the object to stay where it was.
    child.transform().setParent(nullptr);
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});
    EXPECT_EQ(t.scene().find("Child"), &child);

    // A parent inside its own subtree is refused.
    EXPECT_FALSE(parent.transform().setParent(&parent.transform()));
}

TEST(Transform, RotateAroundAndLookAt) {
    testing_support::TestGame t;
    Transform& tr = t.scene().createObject("Orbiter").transform();
    tr.setPosition({5, 0, 0});
    tr.rotateAround({0, 0, 0}, axis::up, 90);
    expectNear(tr.position(), {0, 0, -5});
    tr.lookAt({0, 0, 0});
    expectNear(tr.forward(), {0, 0, 1});
    // Straight up is the case where the direction is parallel to the up axis and gives no sideways
    // axis by itself; forward must still come out right.
    tr.lookAt({0, 10, -5});
    expectNear(tr.forward(), {0, 1, 0});
}

TEST(Transform, FindsChildrenByNameAndPath) {
    testing_support::TestGame t;
    SceneObject& rig = t.scene().createObject("Player");
    SceneObject& cam = t.scene().createObject("ViewCamera", &rig.transform());
    SceneObject& gun = t.scene().createObject("Rifle 2", &cam.transform());
    // A search from a transform leaves out its own name, while a scene path begins with the root
    // object.
    EXPECT_EQ(rig.transform().find("ViewCamera/Rifle 2"), &gun.transform());
    EXPECT_EQ(t.scene().find("Player/ViewCamera/Rifle 2"), &gun);
    EXPECT_EQ(rig.transform().child(0), &cam.transform());
    EXPECT_EQ(rig.transform().child(1), nullptr);
    EXPECT_EQ(gun.path(), "Player/ViewCamera/Rifle 2");
}

}  // namespace
