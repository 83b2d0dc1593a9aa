#pragma once

namespace engine {

// Registers the colliders, RigidBody, the joints and the "Physics" static target (gravity).
void registerPhysicsTypes();

}  // namespace engine
