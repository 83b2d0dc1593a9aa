// The spline path follower: it runs through the path's points, holds still while paused and
// carries on from the same place, ends an open path at its last point and goes round a loop.

#include "engine/kit/path_follower.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// Moves a walker along a path of four child points at speed 5 and checks where it is after given
// times. The points are three sides of a square, 10 units each, and closing the loop adds the
// fourth. Tests start, pause, resume or stop the follower, then compare its position and travelled
// distance.
class PathFollowerTest : public ::testing::Test {
  protected:
    PathFollowerTest() {
        SceneObject& path = t.scene().createObject("Path");
        for (Vec3 p : {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 10), Vec3(10, 0, 0)})
            t.scene().createObject("Point", &path.transform()).transform().setPosition(p);
        SceneObject& o = t.scene().createObject("Walker");
        follower = &o.addComponent<PathFollower>();
        follower->path = &path;
        follower->speed = 5;
        t.frames(1);
    }
    Vec3 at() const { return follower->transform().position(); }

    testing_support::TestGame t;
    PathFollower* follower = nullptr;
};

TEST_F(PathFollowerTest, RunsThroughEveryPointAndStopsAtTheLast) {
    follower->startFollowing();
    EXPECT_EQ(at(), Vec3(0, 0, 0));
    t.seconds(1);
    EXPECT_NEAR(follower->distance(), 5, 0.1f);
    // Heading down the first leg, towards +Z.
    EXPECT_GT(follower->transform().forward().z, 0.9f);
    // 21 seconds at speed 5 is 105 units, far more than the path, so the walker must be held at
    // its end.
    t.seconds(20);
    EXPECT_FALSE(follower->isRunning());
    EXPECT_LT(glm::distance(at(), Vec3(10, 0, 0)), 1e-3f);
    EXPECT_GT(follower->length(), 30);
}

TEST_F(PathFollowerTest, PauseHoldsStillAndResumeCarriesOnFromThere) {
    follower->startFollowing();
    t.seconds(1);
    // A pause of 0 has no time limit: three seconds later it still holds, until `resume()`.
    follower->pause(0);
    const Vec3 held = at();
    const float travelled = follower->distance();
    t.seconds(3);
    EXPECT_EQ(at(), held);
    EXPECT_TRUE(follower->isPaused());
    follower->resume();
    t.frames(1);
    // One frame adds 5 / 60, about 0.083; the paused seconds must not be caught up.
    EXPECT_NEAR(follower->distance(), travelled + 5.0f / 60, 1e-3f);
    EXPECT_LT(glm::distance(at(), held), 0.2f);
}

TEST_F(PathFollowerTest, TimedPauseEndsByItself) {
    follower->startFollowing();
    // Paused before a frame has run, so the distance stays exactly 0. After 1.4 seconds in all,
    // the one-second pause is over.
    follower->pause(1);
    t.seconds(0.9);
    EXPECT_EQ(follower->distance(), 0);
    t.seconds(0.5);
    EXPECT_GT(follower->distance(), 0);
}

TEST_F(PathFollowerTest, StopEndsTheRunAndStartBeginsAgain) {
    follower->startFollowing();
    t.seconds(1);
    follower->stop();
    const Vec3 stopped = at();
    t.seconds(1);
    EXPECT_EQ(at(), stopped);
    // Resuming revives a paused run, not a stopped one.
    follower->resume();
    t.seconds(1);
    EXPECT_EQ(at(), stopped);
    follower->startFollowing();
    EXPECT_EQ(at(), Vec3(0, 0, 0));
}

TEST_F(PathFollowerTest, LoopGoesRoundForEver) {
    follower->loop = true;
    follower->startFollowing();
    const float round = follower->length();
    // Above 38 only if the closing side counts; the open path's straight legs total 30.
    EXPECT_GT(round, 38);
    // One lap plus a second: the distance wraps to about 5 instead of growing past `round`.
    t.seconds(round / 5 + 1);
    EXPECT_TRUE(follower->isMoving());
    EXPECT_NEAR(follower->distance(), 5, 0.2f);
}

}  // namespace
