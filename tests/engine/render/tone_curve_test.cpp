// The tone curve: dim light passes almost as it is, bright light keeps its differences instead
// of clipping to white, and the inverse the sky and the fog are aimed with lands where it should.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/tone_curve.h"

using namespace engine;

namespace {

TEST(ToneCurve, RisesSteadilyFromBlackUntilItReachesWhite) {
    EXPECT_NEAR(toneCurve(0), 0, 1e-3);
    float last = 0;
    for (float x = 0.01f; x < 8; x *= 1.25f) {
        const float y = toneCurve(x);
        if (last < 1) {
            EXPECT_GT(y, last) << x;
        }
        EXPECT_LE(y, 1) << x;
        last = y;
    }
    EXPECT_EQ(last, 1);
}

TEST(ToneCurve, LeavesDimLightAloneAndKeepsSunlitSnowShaped) {
    for (float x : {0.05f, 0.1f, 0.2f, 0.3f}) EXPECT_NEAR(toneCurve(x), x, 0.08f * x + 0.01f) << x;
    // White snow lit at a glance, half on and full on: three shades apart, none of them clipped.
    const float side = toneCurve(0.8f), top = toneCurve(1.3f), full = toneCurve(1.8f);
    EXPECT_GT(top - side, 0.05f);
    EXPECT_GT(full - top, 0.03f);
    EXPECT_LT(full, 0.97f);
}

TEST(ToneCurve, ItsInverseAimsAColourBackAtItself) {
    for (float y : {0.0f, 0.02f, 0.2f, 0.5f, 0.8f, 0.95f})
        EXPECT_NEAR(toneCurve(inverseToneCurve(y)), y, 1e-3f) << y;
    // Exposure scales the light that shows a colour, not the colour shown.
    const Color sky{0.3f, 0.5f, 0.8f, 1};
    const Vec3 atOne = lightForScreenColor(sky, 1), atTwo = lightForScreenColor(sky, 2);
    EXPECT_NEAR(atTwo.z * 2, atOne.z, 1e-4f);
    EXPECT_NEAR(std::sqrt(toneCurve(atOne.y)), sky.g, 1e-3f);
}

}  // namespace
