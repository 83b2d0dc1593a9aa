#include "game/ballistics/dummy_target.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"

namespace game {

using namespace engine;

namespace {
constexpr float kStandUpAfter = 5.0f;

// Rotations compare as equal within float noise, so a target resting still is not "hit".
bool sameRotation(const Quat& a, const Quat& b) {
    return std::fabs(glm::dot(a, b)) > 1.0f - 1e-6f;
}
}  // namespace

void DummyTarget::started() {
    if (SceneObject* target = Target.get()) {
        positionTemp = target->transform().position();
        rotationTemp = target->transform().rotation();
    }
    timeTemp = static_cast<float>(clock().playTime());
}

void DummyTarget::frame() {
    SceneObject* target = Target.get();
    if (!target) return;
    const float now = static_cast<float>(clock().playTime());
    Transform& t = target->transform();
    if (!hited) {
        // Only a turn counts as a hit; a target that is merely moved stays where it is.
        if (!sameRotation(t.rotation(), rotationTemp)) {
            hited = true;
            timeTemp = now;
        }
    } else if (now > timeTemp + kStandUpAfter * clock().scale()) {
        t.setPositionAndRotation(positionTemp, rotationTemp);
        if (RigidBody* body = target->getComponent<RigidBody>()) {
            body->setVelocity(Vec3(0));
            body->setAngularVelocity(Vec3(0));
        }
        hited = false;
    }
}

void DummyTarget::reflect(TypeBuilder<DummyTarget>& t) {
    t.field("Target", &DummyTarget::Target)
        .field("positionTemp", &DummyTarget::positionTemp)
        .field("rotationTemp", &DummyTarget::rotationTemp)
        .field("timeTemp", &DummyTarget::timeTemp)
        .field("hited", &DummyTarget::hited);
}

}  // namespace game
