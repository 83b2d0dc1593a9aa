// The hit marker: shown at once in the player's own view, held and faded on real time; kept
// waiting while another camera has the view (which shows the distance instead) and shown in full
// once the view is back; its kind and distance follow the latest hit.

#include "game/play/hit_marker.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "game/play/game_play_manager.h"
#include "game/state/game_constants.h"
#include "tests/support/test_env.h"

using namespace engine;
using game::HitMarker;
using game::ShotTally;

namespace {

class HitMarkerTest : public ::testing::Test {
  protected:
    // Builds the smallest scene the marker needs: its camera, a rifle and the manager. The mark
    // holds for 0.5 s and the distance for 1 s, each followed by a 0.25 s fade.
    HitMarkerTest() {
        game::GameConstants::setDefaults();
        t.writeScene("Marker", R"({"objects": [
          {"name": "View", "components": [{"type": "Camera"}]},
          {"name": "Marker", "components": [{"type": "HitMarker", "ViewCamera": "View",
                                             "markerSeconds": 0.5, "distanceSeconds": 1, "fadeSeconds": 0.25}]},
          {"name": "Rifle", "components": [{"type": "Gun", "Clip": 30}]},
          {"name": "System", "components": [{"type": "GamePlayManager", "mainGun": "Rifle"}]}]})");
        EXPECT_TRUE(t.game().loadSceneNow("Marker"));
        t.frames(1);
        marker = t.scene().find("Marker")->getComponent<HitMarker>();
        shots = ShotTally::of(t.scene());
        view = t.scene().find("View")->getComponent<Camera>();
    }
    // Stamps the hit with the current frame number, as the tally expects.
    void hit(ShotTally::Struck what, float metres) {
        shots->hit(what, metres, t.game().clock().frameCount());
    }

    testing_support::TestGame t;
    HitMarker* marker = nullptr;
    ShotTally* shots = nullptr;
    Camera* view = nullptr;
};

TEST_F(HitMarkerTest, ShowsAtOnceHoldsAndFadesOnRealTime) {
    EXPECT_FALSE(marker->shown());
    EXPECT_EQ(marker->markerStrength(), 0);
    hit(ShotTally::Struck::Target, 412.4f);
    t.frames(1);
    EXPECT_EQ(marker->markerStrength(), 1);
    EXPECT_EQ(marker->distanceStrength(), 1);
    EXPECT_EQ(HitMarker::distanceText(marker->shown()->metres), "412 m");
    // Slow motion does not stretch it.
    t.game().clock().setScale(0.1f);
    // 0.6 s is 0.1 s into the mark's fade, so its strength lies between 0 and 1. On game time,
    // slowed to a tenth, only 0.06 s would have passed.
    t.frames(36);  // 0.6 s
    EXPECT_GT(marker->markerStrength(), 0);
    EXPECT_LT(marker->markerStrength(), 1);
    EXPECT_EQ(marker->distanceStrength(), 1);
    // 48 frames make 0.8 s, past the mark's 0.75 s; the next 36 make 1.4 s, past the distance's
    // 1.25 s.
    t.frames(12);
    EXPECT_EQ(marker->markerStrength(), 0);
    t.frames(36);
    EXPECT_EQ(marker->distanceStrength(), 0);
}

TEST_F(HitMarkerTest, WaitsWhileAnotherCameraHasTheViewThenShowsInFull) {
    view->setEnabled(false);
    t.frames(1);
    hit(ShotTally::Struck::Head, 250);
    // The kill carries the same frame number as the hit, and the marker later shows both as one.
    shots->killed(t.game().clock().frameCount());
    t.frames(1);
    EXPECT_TRUE(marker->showsInOtherView());
    EXPECT_EQ(marker->markerStrength(), 0);
    // Three seconds, longer than either display lasts, so a marker whose time ran while hidden
    // would be gone.
    t.frames(180);  // a long bullet camera
    EXPECT_TRUE(marker->showsInOtherView());
    view->setEnabled(true);
    t.frames(1);
    EXPECT_FALSE(marker->showsInOtherView());
    EXPECT_EQ(marker->markerStrength(), 1);
    EXPECT_TRUE(marker->shown()->head && marker->shown()->kill);
    // About half a second after the view returned, the mark is still visible, so its time began
    // then.
    t.frames(30);
    EXPECT_GT(marker->markerStrength(), 0);
}

TEST_F(HitMarkerTest, ANewHitStartsTheMarkerAgainWithItsOwnKindAndDistance) {
    hit(ShotTally::Struck::Target, 100);
    // 50 frames, about 0.83 s, outlast the mark, so full strength afterwards can only come from
    // the new hit.
    t.frames(50);
    EXPECT_EQ(marker->markerStrength(), 0);
    hit(ShotTally::Struck::Innocent, 35.6f);
    t.frames(1);
    EXPECT_EQ(marker->markerStrength(), 1);
    EXPECT_TRUE(marker->shown()->innocent);
    // Metres round to the nearest whole: 35.6 gives 36, while 412.4 gave 412.
    EXPECT_EQ(HitMarker::distanceText(marker->shown()->metres), "36 m");
}

}  // namespace
