#pragma once
// The Bullet objects behind the physics components, owned by the component while it is in a
// world and managed by PhysicsWorld. Only physics sources include this.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class RigidBody;

// A collision shape as a collider builds it.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    // Data the shape reads without owning it (height samples, shared meshes).
    std::shared_ptr<const void> data;
    // Where the shape sits relative to the collider's centre.
    btTransform offset = btTransform::getIdentity();
};

// Tells the two kinds of Bullet objects apart when they come back from queries and contacts;
// stored as the object's user index, the component as its user pointer.
enum NativeKind : int { kStandaloneCollider = 1, kBodyObject = 2 };

struct ColliderNative {
    BuiltShape built;
    // Set when the collider is not a child of a body's compound: static scenery, triggers and
    // ground.
    std::unique_ptr<btCollisionObject> standalone;
    // The body whose compound holds the shape.
    RigidBody* body = nullptr;
    // The nearest body in the world on the collider's object or above it.
    RigidBody* attached = nullptr;
    int childIndex = -1;
    // Stable for as long as the collider stays in the world; orders and names contact pairs.
    std::uint32_t id = 0;
    std::uint64_t stamp = 0;
    Vec3 builtScale{1};
    // Places in the world's lists of all colliders and of standalone ones.
    size_t allIndex = 0;
    size_t standaloneIndex = 0;
    // A standalone collider that has been moved since it joined is kinematic to Bullet.
    bool moved = false;
    // In the world's list of colliders without a shape in Bullet (out of reach, or none could
    // be built), which are placed again when they move.
    bool unplaced = false;
    // Said once: the collider reached beyond the world's reach and was kept out of it.
    bool outOfReachLogged = false;
};

struct BodyNative {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    // In compound child order.
    std::vector<Collider*> children;
    std::uint64_t stamp = 0;
    int depth = 0;
    btVector3 velocityBeforeStep{0, 0, 0};
    bool awakeAtWriteBack = false;
    bool written = false;
    // Out of the Bullet world because it stands beyond the world's reach; back once it returns.
    bool keptOut = false;
    // Without a collider or a joint the body meets nothing, so it stays out of Bullet's
    // collision world and the world moves it itself (see PhysicsWorld::Impl::moveLoose): a
    // thousand pellets leaving the muzzle together, each a body there, made every ray, every
    // broadphase update and every pair search walk all of them.
    bool loose = false;
    // Said once, for the body and the colliders it holds.
    bool outOfReachLogged = false;
};

struct JointNative {
    std::unique_ptr<btTypedConstraint> constraint;
    // The joint was given no body to hold on to: it holds on to the world.
    bool toWorld = false;
};

}  // namespace engine
