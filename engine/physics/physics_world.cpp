/*
 * Sets up and tears down the Bullet world of a scene, and passes the public calls on to Impl,
 * which keeps that world and the lists of joined colliders, bodies and joints. Bullet objects
 * carry a pointer back to their component, and the lookups here turn one into the other. Those
 * links are raw pointers, so teardown has to run from the objects that refer to others towards
 * those referred to.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/value_checks.h"
#include "engine/physics/world_impl.h"

namespace engine {
namespace {

// Bullet multiplies by default: frictions 0.6 and 0.2 would give 0.12, here they give 0.2.
btScalar lowerFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return std::min(a->getFriction(), b->getFriction());
}
btScalar higherBounciness(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& w) : owner(w) {
    world.setGravity(bt::vec(gravity));
    // Bullet now refreshes the bounds of active objects only, so a static or sleeping object that
    // is moved needs its bounds updated explicitly.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // These two callbacks are globals of Bullet, shared by every world in the process.
    gCalculateCombinedFrictionCallback = &lowerFriction;
    gCalculateCombinedRestitutionCallback = &higherBounciness;
}

// Joints go first because a Bullet constraint refers to its bodies.
PhysicsWorld::Impl::~Impl() {
    while (!joints.empty()) removeJoint(*joints.back());
    while (!bodies.empty()) {
        RigidBody& b = *bodies.back();
        // A loose or kept-out body has a native object but is not in Bullet's world.
        if (b.native_->body->isInWorld()) world.removeRigidBody(b.native_->body.get());
        // The compound holds bare pointers to the children's shapes, so it is emptied before they
        // are freed below. The colliders themselves stay listed until the last loop.
        clearCompound(*b.native_);
        for (Collider* c : b.native_->children) {
            c->native_->body = nullptr;
            c->native_->built = {};
        }
        b.native_.reset();
        b.world_ = nullptr;
        bodies.pop_back();
    }
    while (!colliders.empty()) removeCollider(*colliders.back());
}

btTransform PhysicsWorld::Impl::bodyPose(const RigidBody& b) {
    const Transform& t = b.transform();
    return bt::pose(t.position(), t.rotation());
}

btTransform PhysicsWorld::Impl::colliderPose(const Collider& c) {
    const Transform& t = c.transform();
    // A centre of (1, 0, 0) under a scale of 2 lies 2 units along the object's turned X axis. The
    // built offset is not scaled here, since shapes are built for the world scale already.
    btTransform centre(btQuaternion::getIdentity(), bt::vec(c.center() * t.lossyScale()));
    return bt::pose(t.position(), t.rotation()) * centre * c.native_->built.offset;
}

int PhysicsWorld::Impl::depthOf(const SceneObject& o) {
    int d = 0;
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) ++d;
    return d;
}

RigidBody* PhysicsWorld::Impl::nearestBody(const SceneObject& o) const {
    // A body that has not joined this world is passed over, and the search goes on above it.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (RigidBody* b = t->object().getComponent<RigidBody>(); b && b->world_ == &owner) return b;
    return nullptr;
}

void PhysicsWorld::Impl::clearCompound(BodyNative& bn) {
    while (bn.compound->getNumChildShapes() > 0)
        bn.compound->removeChildShapeByIndex(bn.compound->getNumChildShapes() - 1);
}

Collider* PhysicsWorld::Impl::colliderAt(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kStandaloneCollider) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    const auto& children = static_cast<RigidBody*>(o->getUserPointer())->native_->children;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < children.size())
        return children[static_cast<size_t>(childIndex)];
    // Without a usable child index only a lone child is unambiguous; with several, the answer is
    // null.
    return children.size() == 1 ? children.front() : nullptr;
}

PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<Impl>(*this)) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Scene& scene) {
    return scene.ext<PhysicsWorld>();
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(const Vec3& gravity) {
    if (!checks::isFinite(gravity)) return;
    impl_->gravity = gravity;
    impl_->world.setGravity(bt::vec(gravity));
    // Bullet's own setGravity skips sleeping bodies and cannot reach those outside its world, so
    // each is set here and woken to react.
    for (RigidBody* b : impl_->bodies) {
        btRigidBody& rb = *b->native_->body;
        if (!b->useGravity() || rb.isKinematicObject()) continue;
        rb.setGravity(bt::vec(gravity));
        rb.activate(true);
    }
}

bool PhysicsWorld::hasGround() const {
    return impl_->grounds > 0;
}

void PhysicsWorld::step(float seconds) {
    impl_->step(seconds);
}

void PhysicsWorld::holdSyncUntilStep() {
    // Lifted first, so that a hold left from an earlier call does not cover this sync.
    impl_->syncHeld = false;
    impl_->syncIfMoved();
    impl_->syncHeld = true;
}

void PhysicsWorld::syncTransforms() {
    impl_->sync();
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    return impl_->world;
}

void PhysicsWorld::addCollider(Collider& c) {
    impl_->addCollider(c);
}
void PhysicsWorld::removeCollider(Collider& c) {
    impl_->removeCollider(c);
}
void PhysicsWorld::refreshCollider(Collider& c) {
    impl_->refreshCollider(c);
}
void PhysicsWorld::addBody(RigidBody& b) {
    impl_->addBody(b);
}
void PhysicsWorld::removeBody(RigidBody& b) {
    impl_->removeBody(b);
}
void PhysicsWorld::refreshBody(RigidBody& b) {
    impl_->refreshBody(b);
}
void PhysicsWorld::addJoint(Joint& j) {
    impl_->addJoint(j);
}
void PhysicsWorld::removeJoint(Joint& j) {
    impl_->removeJoint(j);
}

}  // namespace engine
