// A spent case clinks and puffs each time it lands.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/template.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_burst.h"
#include "tests/game/shooting/rig_fixture.h"

using namespace engine;

namespace shooting_test {
namespace {

// The case is dropped at x = 5, away from the player at the origin, so it meets nothing but the
// ground.
TEST_F(RigTest, ACaseBouncingThreeTimesPlaysThreeSoundsAndSpawnsThreePuffs) {
    load();
    auto caseTemplate = Asset<Template>::load("Case");
    ASSERT_TRUE(caseTemplate);
    SceneObject* shell = t.scene().instantiate(*caseTemplate, {5, 0.5f, 0}, kIdentity);
    ASSERT_NE(shell, nullptr);
    RigidBody& body = *shell->getComponent<RigidBody>();
    const size_t before = audio().playCount();

    const std::set<std::string> clinks = {"case_clink1", "case_clink2", "case_clink3"};
    for (size_t landing = 1; landing <= 3; ++landing) {
        SCOPED_TRACE(landing);
        // Lifted off the ground and dropped again: one landing each time.
        shell->transform().setPosition({5, 0.5f, 0});
        // Leftover speed or spin from the previous landing would change the next fall.
        body.setVelocity(Vec3(0));
        body.setAngularVelocity(Vec3(0));
        frames(50);
        // This counts plays of any clip, so a second clink from the same landing would fail here.
        ASSERT_EQ(audio().playCount(), before + landing);
        EXPECT_EQ(clinks.count(audio().plays().back().clip), 1u) << audio().plays().back().clip;
        // Puffs of earlier landings are still alive at this point, which is why the number equals
        // the landing's.
        EXPECT_EQ(t.scene().findObjectsOfType<ParticleBurst>().size(), landing) << "one puff per landing";
    }
    // Just over a puff's life, counted from after the last landing, so the youngest has gone too.
    t.seconds(3.1);
    EXPECT_TRUE(t.scene().findObjectsOfType<ParticleBurst>().empty()) << "puffs go after 3 s";
}

}  // namespace
}  // namespace shooting_test
