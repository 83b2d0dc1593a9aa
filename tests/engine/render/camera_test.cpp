// The screen-point mapping bullets are placed with, and the camera's registered fields.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// Checks that a camera turns a viewport point and a distance into the right world position, and
// that scene files can set its fields. Viewport points run from -1 to 1, with 0, 0 at the centre
// and y upwards. The parameterised test compares the camera with expected(), which does the sum
// without the camera's code, and then maps the result back. The later tests cover the centre point
// over a wide range of distances, and a load that must fail.
struct PointCase {
    const char* name;
    Vec3 position;
    Vec3 euler;
    Vec2 screen;
    float distance;
};

void PrintTo(const PointCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenPoints : public ::testing::TestWithParam<PointCase> {};

// Works it out from angles instead of matrices: a screen point's direction leaves the forward axis
// by atan(x tan(fov/2) aspect) sideways and atan(y tan(fov/2)) upwards, before the camera turns.
Vec3 expected(const PointCase& c, float fov, float aspect) {
    const float t = std::tan(glm::radians(fov) / 2);
    // z is 1, so scaling by the distance sets the depth along the view, not the length of the ray.
    // With fov 40 and aspect 2, t is about 0.364, and the point 1, 0 at distance 10 becomes 7.28,
    // 0, 10 before the turn.
    const Vec3 local(c.screen.x * t * aspect, c.screen.y * t, 1.0f);
    return c.position + fromEuler(c.euler) * (local * c.distance);
}

TEST_P(ScreenPoints, LieOnTheRayThroughThePointAtTheDistance) {
    testing_support::TestGame t;
    // A 2:1 screen, so a mix-up of width and height shows.
    t.game().addSubsystem(std::make_unique<NullRenderer>(1000, 500));
    const PointCase& c = GetParam();
    SceneObject& o = t.scene().createObject("Cam");
    o.transform().setPosition(c.position);
    o.transform().setEulerAngles(c.euler);
    Camera& cam = o.addComponent<Camera>();
    // The same 40, and the 2.0 that 1000 by 500 gives, go to expected() below; change them
    // together.
    cam.fieldOfView = 40;

    const Vec3 got = cam.viewportToWorldPoint(c.screen, c.distance);
    const Vec3 want = expected(c, 40, 2.0f);
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
    // Its depth along the view is the distance, and mapping back gives the screen point.
    EXPECT_NEAR(glm::dot(got - c.position, o.transform().forward()), c.distance, 1e-3f);
    const Vec3 back = cam.worldToViewportPoint(got);
    EXPECT_NEAR(back.x, c.screen.x, 1e-4f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, ScreenPoints,
    ::testing::Values(PointCase{"CentreOnTheForwardAxis", {1, 2, 3}, {0, 0, 0}, {0, 0}, 0.3f},
                      PointCase{"CentreOfATurnedCamera", {0, 1.6f, 0}, {-20, 135, 0}, {0, 0}, 50},
                      PointCase{"RightEdge", {0, 0, 0}, {0, 0, 0}, {1, 0}, 10},
                      PointCase{"TopEdgeIsUp", {0, 0, 0}, {0, 0, 0}, {0, 1}, 10},
                      PointCase{"BottomLeftOfARolledCamera", {5, 0, -5}, {10, -30, 45}, {-1, -1}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, CentreAtDistanceIsOnTheForwardAxisWhateverTheScreen) {
    testing_support::TestGame t;
    SceneObject& o = t.scene().createObject("Cam");
    o.transform().setPosition(Vec3(3, 4, 5));
    o.transform().setEulerAngles(Vec3(30, 200, 0));
    Camera& cam = o.addComponent<Camera>();
    for (float d : {0.3f, 1.0f, 250.0f}) {
        const Vec3 p = cam.viewportToWorldPoint(Vec2(0, 0), d);
        const Vec3 want = o.transform().position() + o.transform().forward() * d;
        EXPECT_LT(glm::length(p - want), 1e-3f) << "distance " << d;
    }
}

TEST(Camera, SceneFilesSetItsFieldsAndRefuseUnknownClearFlags) {
    testing_support::TestGame t;
    t.writeScene("Good", R"({"objects": [{"name": "C", "components": [{"type": "Camera", "fieldOfView": 35,
        "nearClipPlane": 0.1, "farClipPlane": 2000, "depth": 2, "clearFlags": "DepthOnly", "cullingMask": 1024}]}]})");
    ASSERT_TRUE(t.game().loadSceneNow("Good"));
    const Camera& c = *t.scene().find("C")->getComponent<Camera>();
    EXPECT_EQ(c.fieldOfView, 35);
    EXPECT_EQ(c.clearFlags, CameraClear::DepthOnly);
    // The mask 1024 is 1 << 10, so bit 10 alone is set: layer 10 is drawn and layer 0 is not.
    EXPECT_TRUE(c.drawsLayer(10));
    EXPECT_FALSE(c.drawsLayer(0));

    t.writeScene(
        "Bad", R"({"objects": [{"name": "C", "components": [{"type": "Camera", "clearFlags": "Skybox"}]}]})");
    // Capturing starts after the good load, so the message matched below comes from the bad one.
    // It must name the path to the field as well as the allowed values.
    LogCapture log;
    EXPECT_FALSE(t.game().loadSceneNow("Bad"));
    EXPECT_TRUE(log.containsSubstring(
        R"(objects[0].components[0].clearFlags: expected one of "Sky", "DepthOnly", got "Skybox")"));
}

}  // namespace
