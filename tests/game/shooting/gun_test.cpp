// The rifle: the strict fire interval, its sounds' pitch in slow motion, case ejection, the
// zoomed view and overlay, and what selecting a rifle resets.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/rigid_body.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/texture.h"
#include "engine/ui/overlay.h"
#include "tests/game/shooting/rig_fixture.h"

using namespace engine;
using game::Gun;

namespace shooting_test {
namespace {

TEST_F(RigTest, FireIntervalIsAStrictMinimumFromTheLastShot) {
    struct Case {
        const char* what;
        std::vector<double> frames;  // frame lengths between the two calls, binary-exact
        bool fires;
    };
    // A fire rate of 0.25 s and frames of exact binary lengths, so "exactly" is exact.
    const Case cases[] = {
        {"0.1 s later", {0.0625, 0.03125}, false},
        {"exactly the fire rate later", {0.125, 0.125}, false},
        {"a little more than the fire rate later", {0.125, 0.125, 0.015625}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load({R"("SemiAuto": true, "FireRate": 0.25, "Clip": 10)"});
        for (int i = 0; i < 4; ++i) frame(0.25);
        const size_t before = plays("shot_rifle1").size();
        Gun& g = gun();
        g.Shoot();
        ASSERT_EQ(g.Clip, 9) << "the first shot, a whole second into play";
        for (double f : c.frames) frame(f);
        g.Shoot();
        EXPECT_EQ(g.Clip, c.fires ? 8 : 9);
        EXPECT_EQ(plays("shot_rifle1").size() - before, c.fires ? 2u : 1u);
    }
}

TEST_F(RigTest, TheBoltClosesAndTheCaseLeavesAtAnyFrameRate) {
    // At a few frames a second one frame carries the 1.2 s bolt clip from before 0.9 past its end.
    for (double frameLength : {1.0 / 60, 0.1, 0.2, 0.25, 1.0 / 3}) {
        SCOPED_TRACE(frameLength);
        load();
        for (int i = 0; i < 4; ++i) frame(0.25);
        Gun& g = gun();
        g.Shoot();
        ASSERT_EQ(g.gunState, 1);
        for (double t = 0; t < 4; t += frameLength) frame(frameLength);
        EXPECT_EQ(g.gunState, 0);
        EXPECT_EQ(g.AmmoIn, 1);
        EXPECT_TRUE(g.boltout);
    }
}

TEST_F(RigTest, RifleAndCaseSoundsFollowTheTimeScaleButNeverDropBelowHalfPitch) {
    const struct { float scale, pitch; } cases[] = {{0.2f, 0.5f}, {0.5f, 0.5f}, {0.8f, 0.8f}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        load({R"("SemiAuto": true)"});
        frames(30);
        t.game().clock().setScale(c.scale);
        frames(1);
        const size_t before = audio().playCount();
        gun().Shoot();
        ASSERT_EQ(audio().playCount(), before + 1);
        EXPECT_EQ(audio().plays().back().clip, "shot_rifle1");
        EXPECT_FLOAT_EQ(audio().plays().back().pitch, c.pitch);

        // The semi-automatic shot threw a case; it lands within a second of game time.
        for (int i = 0; i < 600 && audio().playCount() < before + 2; ++i) frames(1);
        ASSERT_EQ(audio().playCount(), before + 2) << "the case clinked as it landed";
        const auto& clink = audio().plays().back();
        EXPECT_EQ(clink.clip.rfind("case_clink", 0), 0u) << clink.clip;
        EXPECT_FLOAT_EQ(clink.pitch, c.pitch);
    }
}

TEST_F(RigTest, ACaseLeavesAlongTheEjectionPointsRightAxisAndIsGoneAfterFiveSeconds) {
    load({R"("SemiAuto": true)"});
    // Turn the ejection point so its right axis points straight up.
    t.scene().find("Player/Pivot/View/Rifle1/Port")->transform().setRotation(fromEuler({0, 0, 90}));
    frames(30);
    gun().Shoot();
    SceneObject* shell = t.scene().find("Case");
    ASSERT_NE(shell, nullptr);
    frames(1);
    // A force of 2 for one physics step on a 20 g case: 2 m/s along the axis, less what gravity
    // took meanwhile.
    Vec3 v = shell->getComponent<RigidBody>()->velocity();
    EXPECT_NEAR(v.y, 2.0f, 0.35f);
    EXPECT_NEAR(v.x, 0.0f, 0.05f);
    EXPECT_NEAR(v.z, 0.0f, 0.05f);
    t.seconds(4.8);
    EXPECT_NE(t.scene().find("Case"), nullptr);
    t.seconds(0.3);
    EXPECT_EQ(t.scene().find("Case"), nullptr);
}

TEST_F(RigTest, AReloadFillsTheMagazineFromThePackButNeverRaisesALevelsBullets) {
    struct Case {
        const char* fields;
        int clip, pack, state;
    };
    const Case cases[] = {
        {R"("Clip": 0, "ClipSize": 5, "AmmoPack": 3, "InfinityAmmo": false)", 3, 0, Gun::kReady},
        {R"("Clip": 0, "ClipSize": 5, "AmmoPack": 12, "InfinityAmmo": false)", 5, 7, Gun::kReady},
        {R"("Clip": 0, "ClipSize": 2147483647, "AmmoPack": 2147483647, "InfinityAmmo": false)", 2147483647, 0,
         Gun::kReady},
        // A magazine of less than nothing holds nothing; taking it from the pack overflowed.
        {R"("Clip": 0, "ClipSize": -2147483648, "AmmoPack": 90, "InfinityAmmo": false)", 0, 90, Gun::kReady},
        {R"("Clip": 0, "ClipSize": -2147483648, "AmmoPack": 90, "InfinityAmmo": true)", 0, 90, Gun::kReady},
        // Where no level sets the clip a reload fills it; a level's bullets it leaves as they are
        // (level 34's three read 5/3 after one), and spent ones leave nothing to load.
        {R"("Clip": 3, "ClipSize": 5)", 5, 90, Gun::kReady},
        {R"("Clip": 3, "ClipSize": 5, "LevelClip": true)", 3, 90, Gun::kReady},
        {R"("Clip": 0, "ClipSize": 5, "LevelClip": true)", 0, 90, Gun::kReloadRequested},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        load({c.fields});
        Gun& g = gun();
        g.Reload();
        t.seconds(3);
        EXPECT_EQ(g.Clip, c.clip);
        EXPECT_EQ(g.AmmoPack, c.pack);
        EXPECT_EQ(g.gunState, c.state);
    }
}

struct Painted {
    std::vector<DrawItem> items;
};

Painted paint(Gun& g) {
    static DrawList2D list;
    list.clear();
    Overlay overlay(list, 1280, 720);
    g.paintOverlay(overlay);
    return {list.items()};
}

TEST_F(RigTest, OverlayIsTheCrosshairOrTheScopeAndNothingWhileTheViewCameraIsOff) {
    load({R"("CrosshairImg": "crosshair", "CrosshairZoom": "scope")"});
    Gun& g = gun();
    const Texture& crosshair = *g.CrosshairImg;

    Painted plain = paint(g);
    ASSERT_EQ(plain.items.size(), 1u);
    const float w = static_cast<float>(crosshair.width()), h = static_cast<float>(crosshair.height());
    EXPECT_EQ(plain.items[0].rect, (Rect{(1280 - w) / 2, (720 - h) / 2, w, h})) << "its own size, centred";
    EXPECT_EQ(plain.items[0].color, (Color{1, 1, 1, 0.8f}));
    EXPECT_EQ(plain.items[0].texture, &crosshair);

    g.Zoom();
    frames(1);
    EXPECT_FALSE(rifleCamera().isEnabled()) << "the rifle's own view is hidden behind the scope";
    Painted zoomed = paint(g);
    ASSERT_EQ(zoomed.items.size(), 1u);
    EXPECT_EQ(zoomed.items[0].rect, (Rect{(1280 - 1296) / 2.0f, (720 - 1296) / 2.0f, 1296, 1296}))
        << "a square 1.8 screen heights wide, centred";
    EXPECT_EQ(zoomed.items[0].texture, g.CrosshairZoom.get());

    // Another camera has the view: no overlay, and the rifle's view is left as it is.
    camera().setEnabled(false);
    g.Zoom();
    frames(1);
    EXPECT_TRUE(paint(g).items.empty());
    EXPECT_FALSE(rifleCamera().isEnabled());

    camera().setEnabled(true);
    frames(1);
    EXPECT_TRUE(rifleCamera().isEnabled());
    g.Active = false;
    EXPECT_TRUE(paint(g).items.empty()) << "a deselected rifle draws nothing";
}

TEST_F(RigTest, WithoutZoomStepsTheScopeChangesNeitherTheViewNorTheSensitivity) {
    load({R"("ZoomFOVLists": [], "MouseSensitiveZoom": 0.5)"});
    gun().Zoom();
    frames(20);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 60);
    EXPECT_FLOAT_EQ(gun().MouseSensitiveZoom, 0.5f);
    EXPECT_FLOAT_EQ(view().sensitivityXMult, 0.5f) << "the view still takes the zoomed sensitivity";
    EXPECT_TRUE(view().Noise);
}

TEST_F(RigTest, SelectingARifleResetsItsScopeAndRaisesItFromOneUnitBelowItsRestPoint) {
    load({"", ""});
    frames(120);
    Gun& first = gun(0);
    const Vec3 rest = first.positionTemp;
    // Standing still the rifle settles a x 0.3 above its rest point, with a = 0.05.
    EXPECT_NEAR(first.transform().localPosition().y, rest.y + 0.015f, 2e-3f);

    first.ZoomDelta(1);
    first.Zoom();
    frames(10);
    ASSERT_LT(camera().fieldOfView, 50);
    guns().SwitchGun(1);
    guns().SwitchGun(0);
    EXPECT_FALSE(first.Zooming);
    EXPECT_EQ(first.IndexZoom, 0);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 60) << "straight back, without easing";
    EXPECT_FLOAT_EQ(first.transform().localPosition().y, rest.y - 1);
    t.seconds(2);
    EXPECT_NEAR(first.transform().localPosition().y, rest.y + 0.015f, 2e-3f) << "risen back into place";
}

TEST_F(RigTest, TheSwitcherRefusesWhileAnotherCameraHasTheView) {
    load({"", "", ""});
    camera().setEnabled(false);
    guns().SwitchGun(2);
    EXPECT_EQ(guns().GunIndex, 0);
    EXPECT_TRUE(gun(0).Active);
    EXPECT_FALSE(gun(2).Active);
    camera().setEnabled(true);
    guns().SwitchGun(2);
    EXPECT_EQ(guns().GunIndex, 2);
    EXPECT_FALSE(gun(0).Active);
}

}  // namespace
}  // namespace shooting_test
