/*
 * Builds small physics scenes for the ballistics tests and makes single bullet passes by hand.
 * Physics joins the game in the constructor, ahead of the walls, bodies and bullets that the
 * helpers put into the scene. The helpers return references to components that the scene's objects
 * hold, so a test can adjust them before it runs a pass or a frame.
 */
#include "tests/game/ballistics/ballistics_fixture.h"

#include "engine/core/scene.h"
#include "engine/physics/physics_subsystem.h"

using namespace engine;
using namespace game;

namespace ballistics_test {

BallisticsTest::BallisticsTest() {
    t.game().addSubsystem(std::make_unique<PhysicsSubsystem>());
}

BoxCollider& BallisticsTest::wall(const std::string& name, const Vec3& position, const Vec3& size,
                                  const std::string& tag) {
    SceneObject& o = scene().createObject(name);
    o.setTag(tag);
    o.transform().setPosition(position);
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    return c;
}

AS_Bullet& BallisticsTest::bullet(const Vec3& position, const Vec3& forward, bool gravity) {
    SceneObject& o = scene().createObject("Bullet");
    o.setTag("bullet");
    o.transform().setPosition(position);
    o.transform().setForward(forward);
    o.addComponent<RigidBody>().setUseGravity(gravity);
    return o.addComponent<AS_Bullet>();
}

RecordingPreset& BallisticsTest::recordingCamera() {
    SceneObject& o = scene().createObject("ActionCamera");
    auto& preset = o.addComponent<RecordingPreset>();
    auto& cam = o.addComponent<AS_ActionCamera>();
    cam.ActionPresets = {Ref<AS_ActionPreset>(&preset)};
    return preset;
}

bool BallisticsTest::trailingPass(AS_Bullet& b, const Vec3& end, float length) {
    b.transform().setPosition(end);
    // Position, velocity and stretch are all written before RayShoot, since no frame runs here to
    // work them out.
    b.getComponent<RigidBody>()->setVelocity(Vec3(0, 0, 100));
    b.runningmMagnitude = length;
    return b.RayShoot(false);
}

int BallisticsTest::countNamed(const std::string& name) {
    int n = 0;
    t.scene().visit([&](SceneObject& o) {
        n += o.name() == name;
        return true;
    });
    return n;
}

}  // namespace ballistics_test
