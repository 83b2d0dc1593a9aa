// The first-person view: kick decay, movement scaling and heading, the yaw wrap, the pitch
// limits, the breath-held sway, the view held at time scale 0 and the aim the view comes back to
// from the bullet camera.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/kit/character_motor.h"
#include "game/ballistics/as_action_camera.h"
#include "tests/game/shooting/rig_fixture.h"

using namespace engine;

namespace shooting_test {
namespace {

// From 10 the kick is 9.5 after one frame, about 7.74 after 5, 3.58 after 20 and 0.46 after 60. It
// is set afresh for each count, so the cases do not build on each other.
TEST_F(RigTest, AKickLosesATwentiethOfWhatIsLeftEveryFrame) {
    load();
    for (int n : {1, 5, 20, 60}) {
        SCOPED_TRACE(n);
        view().stunY = 10;
        frames(n);
        const float left = 10 * std::pow(19.0f / 20.0f, static_cast<float>(n));
        EXPECT_NEAR(view().stunY, left, 1e-4f);
        // The kick pitches the pivot up on top of the view's own pitch.
        const Vec3 forward = pivot().transform().forward();
        // The forward vector has length 1, so the arcsine of its height is the pitch in degrees
        // above the horizon.
        EXPECT_NEAR(glm::degrees(std::asin(forward.y)), view().rotationY + left, 1e-3f);
    }
}

TEST_F(RigTest, MoveScalesBySquareOfTheDeflectionAndFollowsTheViewsHeading) {
    load();
    struct Case {
        Vec3 input;
        float heading;  // yaw of the pivot, degrees
        Vec3 motor;
    };
    // The input is multiplied by its own length, capped at full deflection. (0.3, 0, 0.4) has
    // length 0.5 and becomes (0.15, 0, 0.2), while a length of 2 comes out as 1. At heading 90
    // forward input turns into +x and rightward input into -z.
    const Case cases[] = {
        {{0, 0, 0.5f}, 0, {0, 0, 0.25f}}, {{0, 0, 2}, 0, {0, 0, 1}},  {{0.3f, 0, 0.4f}, 0, {0.15f, 0, 0.2f}},
        {{0, 0, 0}, 0, {0, 0, 0}},        {{0, 0, 1}, 90, {1, 0, 0}}, {{1, 0, 0}, 90, {0, 0, -1}},
    };
    CharacterMotor& motor = *view().motor;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.x << "," << c.input.z << " heading " << c.heading);
        // No frame runs between this and Move, so the view controller cannot turn the pivot back
        // to its own yaw first.
        pivot().transform().setLocalRotation(fromEuler({0, c.heading, 0}));
        view().Move(c.input);
        EXPECT_EQ(view().direction, c.input) << "kept unscaled for the rifle's roll";
        EXPECT_NEAR(motor.inputMoveDirection.x, c.motor.x, 1e-5f);
        EXPECT_NEAR(motor.inputMoveDirection.y, c.motor.y, 1e-5f);
        EXPECT_NEAR(motor.inputMoveDirection.z, c.motor.z, 1e-5f);
    }
}

TEST_F(RigTest, AYawReachingAFullTurnSnapsTheYawAndItsTargetToZero) {
    load();
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        // A third of the way from 359.5 to 361 is 360: a full turn, the same view as 0.
        view().rotationX = 359.5f * sign;
        view().rotationXtemp = 361 * sign;
        frames(1);
        EXPECT_EQ(view().rotationX, 0);
        // The target has to be reset along with the yaw. Left at 361, it would send the view round
        // another whole turn from 0.
        EXPECT_EQ(view().rotationXtemp, 0);
        EXPECT_NEAR(pivot().transform().forward().z, 1, 1e-5f);
    }
}

TEST_F(RigTest, PitchInputPastTheLimitHoldsThePitchThereAndLettingGoLeavesItThere) {
    load();
    Input& in = Input::of(t.game());
    for (float push : {1.0f, -1.0f}) {
        SCOPED_TRACE(push);
        in.setAxis("Mouse Y1", push);
        frames(120);
        const float limit = 60 * push;
        EXPECT_NEAR(view().rotationY, limit, 1e-3f);
        // The target is held at the limit itself, whereas the pitch eases towards it and is
        // compared with a tolerance. The second pass starts from +60 and has to cross the full
        // range to -60.
        EXPECT_FLOAT_EQ(view().rotationYtemp, limit);
        in.setAxis("Mouse Y1", 0);
        frames(30);
        EXPECT_NEAR(view().rotationY, limit, 1e-3f);
    }
}

TEST_F(RigTest, AtTimeScaleZeroTheViewHoldsAndCatchesUpWithTheInputOnceTimeRuns) {
    load();
    Input& in = Input::of(t.game());
    t.game().clock().setScale(0);
    in.setAxis("Mouse X1", 0.5f);
    frames(10);
    // The axis is released while time still stands, so nothing is added to the target once time
    // runs and the 75 degrees come from the paused frames alone.
    in.setAxis("Mouse X1", 0);
    frames(1);
    EXPECT_EQ(view().rotationX, 0);
    // Ten frames of 0.5 at sensitivity 15.
    EXPECT_NEAR(view().rotationXtemp, 75, 1e-3f);
    EXPECT_NEAR(pivot().transform().forward().z, 1, 1e-5f);
    t.game().clock().setScale(1);
    // The yaw closes a third of the gap each frame, so after 60 frames what remains of 75 degrees
    // is far below the tolerance.
    frames(60);
    EXPECT_NEAR(view().rotationX, 75, 1e-3f);
    EXPECT_NEAR(pivot().transform().eulerAngles().y, 75, 1e-2f);
}

TEST_F(RigTest, WithTheBreathHeldTheScopeSwayAddsNothing) {
    load();
    Input& in = Input::of(t.game());
    // This button holds the breath. It is down before the zoom starts the sway.
    in.setButton("Cancel", true);
    gun().Zoom();
    frames(2);
    ASSERT_EQ(view().breathHolderValtarget, 0);
    // The value would otherwise ease towards its target of 0 and let some sway through meanwhile.
    // Setting it outright makes the exact comparisons below possible.
    view().breathHolderVal = 0;
    const float yaw = view().rotationXtemp, pitch = view().rotationYtemp;
    frames(60);
    EXPECT_TRUE(view().Noise);
    EXPECT_NE(view().noisedeltaX, 0) << "the sway runs";
    // Compared exactly, since the sway is running but must not move the aim's target even
    // slightly.
    EXPECT_EQ(view().rotationXtemp, yaw);
    EXPECT_EQ(view().rotationYtemp, pitch);

    in.setButton("Cancel", false);
    frames(60);
    EXPECT_GT(view().breathHolderVal, 0.99f) << "breathing again";
    EXPECT_NE(view().rotationXtemp, yaw) << "and the sway moves the aim";
}

TEST_F(RigTest, TheViewComesBackFromTheBulletCameraAimedExactlyAsBeforeTheShot) {
    load();
    SceneObject& action = t.scene().createObject("Action");
    action.addComponent<Camera>().setEnabled(false);
    auto& cam = action.addComponent<game::AS_ActionCamera>();
    // Scoped, swaying and breathing, turned to a mark.
    gun().Zoom();
    view().rotationX = view().rotationXtemp = 31;
    view().rotationY = view().rotationYtemp = -4;
    frames(20);
    const Quat before = pivot().transform().rotation();
    const float yaw = view().rotationX, pitch = view().rotationY;
    gun().Shoot();
    cam.ActionBullet(0.5f);
    cam.SlowmotionNow(0.05f, 0.5f);
    // While the bullet has the view the sway, the kick's decay and the mouse all move the aim.
    int shown = 0;
    for (int i = 0; i < 120 && !camera().isActiveAndEnabled(); ++i) {
        view().Aim(Vec2(0.4f, -0.2f));
        frame(1.0 / 60);
        shown = i;
    }
    ASSERT_TRUE(camera().isActiveAndEnabled()) << "the bullet camera gave the view back";
    EXPECT_GT(shown, 20);
    // The very frame that shows the view again shows it as it was.
    EXPECT_FLOAT_EQ(view().rotationX, yaw);
    EXPECT_FLOAT_EQ(view().rotationY, pitch);
    const Quat after = pivot().transform().rotation();
    EXPECT_GT(std::abs(glm::dot(before, after)), 1 - 1e-6f);
}

}  // namespace
}  // namespace shooting_test
