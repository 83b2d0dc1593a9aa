// The rifle models as the gameplay scene ships them: every rifle at rest leaves the middle of the
// view open at every window shape from 4:3 to 21:9 while still showing in its corner, Rifle 1 aimed
// over its sights puts the front post's top on the aim point; and the scope's range marks read a
// standing man's distance at every zoom.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_renderer.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_handdle.h"
#include "game/shooting/range_marks.h"
#include "game/state/game_constants.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

class ShippedRifles : public ::testing::Test {
  protected:
    ShippedRifles() {
        auto screen = std::make_unique<NullRenderer>(1280, 720);
        screen_ = screen.get();
        t.game().addSubsystem(std::move(screen));
        t.useShippedAssets();
        // Every rifle owned, so the switcher offers all five.
        for (const std::string* key : {&game::GameConstants::car1, &game::GameConstants::car2,
                                       &game::GameConstants::car3, &game::GameConstants::car4})
            t.game().prefs().setInt(*key, 1);
        t.game().loadScene("GamePlay");
        t.frames(2);
        guns_ = t.scene().find("Player")->getComponent<game::GunHanddle>();
        rifleCamera_ = t.scene().find("Player/FPSmain/ViewCamera/RifleCamera")->getComponent<Camera>();
    }

    // Points all through each drawn part of `gun` (a grid in its bounds), as the rifle camera
    // sees them: x and y from -1 to 1 across the picture, z the depth.
    std::vector<Vec3> seen(const game::Gun& gun) const {
        std::vector<Vec3> out;
        constexpr int kGrid = 6;
        for (const MeshRenderer* mr : gun.object().getComponentsInChildren<MeshRenderer>(false)) {
            const MeshData& mesh = mr->meshData();
            if (mesh.positions.empty()) continue;
            Vec3 lo = mesh.positions[0], hi = mesh.positions[0];
            for (const Vec3& p : mesh.positions) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            for (int i = 0; i <= kGrid; ++i)
                for (int j = 0; j <= kGrid; ++j)
                    for (int k = 0; k <= kGrid; ++k) {
                        const Vec3 f = Vec3(i, j, k) / static_cast<float>(kGrid);
                        const Vec3 world = mr->transform().transformPoint(glm::mix(lo, hi, f));
                        out.push_back(rifleCamera_->worldToViewportPoint(world));
                    }
        }
        return out;
    }

    testing_support::TestGame t;
    NullRenderer* screen_ = nullptr;
    game::GunHanddle* guns_ = nullptr;
    Camera* rifleCamera_ = nullptr;
};

TEST_F(ShippedRifles, AtRestEveryRifleLeavesTheMiddleTwoThirdsOpenAtEveryWindowShape) {
    constexpr std::pair<int, int> kScreens[] = {{800, 600}, {1280, 800}, {1280, 720}, {2560, 1080}};
    ASSERT_TRUE(guns_ && rifleCamera_);
    ASSERT_EQ(guns_->Guns.size(), 5u);
    for (size_t g = 0; g < guns_->Guns.size(); ++g) {
        guns_->SwitchGun(static_cast<int>(g));
        for (auto [w, h] : kScreens) {
            SCOPED_TRACE(testing::Message() << "Rifle" << g + 1 << " at " << w << "x" << h);
            screen_->setSize(w, h);
            t.seconds(3);  // raised and swayed to rest
            const game::Gun& gun = *guns_->Guns[g];
            ASSERT_TRUE(gun.Active);
            size_t inMiddle = 0, shown = 0;
            const std::vector<Vec3> points = seen(gun);
            for (const Vec3& p : points) {
                if (p.z < rifleCamera_->nearClipPlane) continue;
                inMiddle += std::abs(p.x) < 2.0f / 3 && std::abs(p.y) < 2.0f / 3;
                shown += std::abs(p.x) < 1 && std::abs(p.y) < 1;
            }
            EXPECT_EQ(inMiddle, 0u);
            EXPECT_GT(shown, points.size() / 10) << "the rifle is still in the picture";
        }
    }
}

TEST_F(ShippedRifles, OverOpenSightsTheFrontPostsTopIsOnTheAimPointAndTheRearSightBelowIt) {
    ASSERT_TRUE(guns_ && rifleCamera_);
    guns_->SwitchGun(0);
    t.seconds(2);
    game::Gun& gun = *guns_->Guns[0];
    ASSERT_FALSE(gun.HideGunWhileZooming) << "Rifle 1 aims over open sights";
    gun.Zooming = true;
    t.seconds(3);
    const Transform& post = *gun.transform().find("Model/Front Sight");
    const Transform& rear = *gun.transform().find("Model/Rear Sight");
    const Vec3 top = rifleCamera_->worldToViewportPoint(post.transformPoint(Vec3(0, 0.5f, 0)));
    // Within a pixel or two of a 720-line picture, whatever the standing sway still does.
    EXPECT_NEAR(top.x, 0, 0.01f);
    EXPECT_NEAR(top.y, 0, 0.01f);
    const Vec3 rearTop = rifleCamera_->worldToViewportPoint(rear.transformPoint(Vec3(0, 0.5f, 0)));
    EXPECT_NEAR(rearTop.x, 0, 0.01f);
    EXPECT_LT(rearTop.y, top.y) << "the rear sight keeps below the line, not over the post";
    EXPECT_GT(rearTop.z, rifleCamera_->nearClipPlane);
}

TEST(RangeMarks, AStandingManAtAMarksDistanceFillsTheViewFromTheAimPointDownToIt) {
    constexpr float kHeight = 720, kReach = 190;
    // The shipped rifles' zoom steps, from the widest to the narrowest.
    for (float fov : {20.0f, 12.0f, 8.0f, 4.0f, 2.5f, 1.5f}) {
        SCOPED_TRACE(fov);
        testing_support::TestGame t;
        Camera& cam = t.scene().createObject("Eye").addComponent<Camera>();
        cam.fieldOfView = fov;
        const std::vector<game::RangeMark> marks = game::rangeMarks(fov, kHeight, kReach);
        ASSERT_FALSE(marks.empty());
        float last = std::numeric_limits<float>::max();
        for (const game::RangeMark& m : marks) {
            SCOPED_TRACE(m.metres);
            // His head on the aim point, his feet on the mark.
            const float d = static_cast<float>(m.metres);
            const Vec3 feet = cam.worldToViewportPoint(Vec3(0, -1.8f, d));
            EXPECT_NEAR(m.below, -feet.y * kHeight / 2, 0.05f);
            EXPECT_LE(m.below, kReach);
            EXPECT_LT(m.below, last - 10) << "far enough from the nearer mark to be told apart";
            last = m.below;
        }
    }
    // Zoomed in, the marks reach farther.
    EXPECT_GT(game::rangeMarks(1.5f, kHeight, kReach).back().metres,
              game::rangeMarks(20, kHeight, kReach).back().metres);
    EXPECT_TRUE(game::rangeMarks(0, kHeight, kReach).empty());
    EXPECT_TRUE(game::rangeMarks(8, 0, kReach).empty());
}

}  // namespace
