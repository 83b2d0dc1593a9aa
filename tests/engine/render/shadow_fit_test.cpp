// Where the shadow map looks: each cascade holds all of its slice of the view, keeps its size as
// the view turns and moves in whole texels, and the scope's narrow view at range gets a much
// finer one around what it looks at than the hip view does.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/shadow_fit.h"

using namespace engine;

namespace {

constexpr int kResolution = 1024;
const Vec3 kSun = glm::normalize(Vec3(-0.35f, -0.8f, 0.45f));

ShadowView viewAt(float fov, float yaw = 0, float pitch = 0) {
    ShadowView v;
    v.eye = Vec3(12, 1.7f, -40);
    v.rotation = fromEuler(Vec3(pitch, yaw, 0));
    v.fieldOfView = fov;
    return v;
}

// The slice's eight corners, in the sun's frame.
std::vector<Vec3> corners(const Mat4& frame, const ShadowView& v, ShadowSlice s) {
    std::vector<Vec3> out;
    const float ty = std::tan(glm::radians(v.fieldOfView) / 2), tx = ty * v.aspect;
    for (float d : {s.nearest, s.farthest})
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f}) {
                const Vec3 world = v.eye + v.rotation * Vec3(x * tx * d, y * ty * d, d);
                out.push_back(Vec3(frame * glm::vec4(world, 1)));
            }
    return out;
}

struct ViewCase {
    const char* name;
    float fov;
    float focus;
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.name;
}

class Cascades : public ::testing::TestWithParam<ViewCase> {};

TEST_P(Cascades, HoldTheirWholeSliceOfTheView) {
    const ViewCase& c = GetParam();
    const Mat4 frame = sunFrame(kSun);
    for (float yaw : {0.0f, 37.0f, 145.0f, 290.0f}) {
        const ShadowView v = viewAt(c.fov, yaw, -4);
        for (ShadowSlice s : {detailSlice(v, c.focus, 150), wideSlice(v, 150)}) {
            ASSERT_LT(s.nearest, s.farthest);
            const ShadowCascade k = fitCascade(frame, v, s, kResolution);
            for (const Vec3& p : corners(frame, v, s)) {
                EXPECT_LE(std::abs(p.x - k.centre.x), k.radius + k.texel) << "yaw " << yaw;
                EXPECT_LE(std::abs(p.y - k.centre.y), k.radius + k.texel) << "yaw " << yaw;
            }
            // The map's corners land on texel corners: the edges of a shadow stay where they are.
            EXPECT_NEAR(std::remainder(k.centre.x, k.texel), 0, 1e-3f * k.texel + 1e-4f);
            EXPECT_NEAR(std::remainder(k.centre.y, k.texel), 0, 1e-3f * k.texel + 1e-4f);
        }
    }
}

TEST_P(Cascades, KeepTheirSizeAsTheViewSwaysAndMoveInWholeTexels) {
    const ViewCase& c = GetParam();
    const Mat4 frame = sunFrame(kSun);
    for (bool wide : {false, true}) {
        auto fit = [&](float yaw, float pitch) {
            const ShadowView v = viewAt(c.fov, yaw, pitch);
            return fitCascade(frame, v,
                              wide ? wideSlice(v, 150) : detailSlice(v, c.focus * (1 + yaw * 0.002f), 150),
                              kResolution);
        };
        const ShadowCascade a = fit(0, 0), b = fit(0.3f, 0.2f);
        EXPECT_EQ(a.radius, b.radius) << (wide ? "wide" : "detail");
        const float steps = (b.centre.x - a.centre.x) / a.texel;
        EXPECT_NEAR(steps, std::round(steps), 1e-2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, Cascades,
                         ::testing::Values(ViewCase{"Hip", 60, 0}, ViewCase{"ScopeAt120", 12, 120},
                                           ViewCase{"ScopeAt400", 4, 400}, ViewCase{"ScopeOnNothing", 6, 0},
                                           ViewCase{"BulletCamera", 45, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cascades, TheScopeAtRangeGetsFinerShadowsAroundItsTargetThanTheHipView) {
    const Mat4 frame = sunFrame(kSun);
    const ShadowView hip = viewAt(60), scope = viewAt(5);
    const ShadowSlice around = detailSlice(scope, 250, 150);
    EXPECT_LT(around.nearest, 250);
    EXPECT_GT(around.farthest, 250);
    const float scopeTexel = fitCascade(frame, scope, around, kResolution).texel;
    const float hipTexel = fitCascade(frame, hip, wideSlice(hip, 150), kResolution).texel;
    // What a pixel covers at 250 m through a 5 degree view on 720 rows: about 3 cm.
    EXPECT_LT(scopeTexel, 0.15f);
    EXPECT_LT(scopeTexel * 2, hipTexel);
    // The hip view's own detail cascade covers the ground just ahead.
    const ShadowSlice ahead = detailSlice(hip, 80, 150);
    EXPECT_LT(ahead.farthest, 30);
    EXPECT_LT(fitCascade(frame, hip, ahead, kResolution).texel, 0.08f);
}

}  // namespace
