#include "engine/physics/physics_subsystem.h"

#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

namespace engine {

void PhysicsSubsystem::beforePhysicsStep(Scene& scene) {
    if (PhysicsWorld* world = scene.findExt<PhysicsWorld>()) world->holdSyncUntilStep();
}

void PhysicsSubsystem::physicsStep(Scene& scene, float step) {
    // A scene that never had a collider or a body has no world to step.
    if (PhysicsWorld* world = scene.findExt<PhysicsWorld>()) world->step(step);
}

}  // namespace engine
