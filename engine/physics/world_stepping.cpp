// One step of the simulation, and which pairs of objects Bullet considers in it.

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine {
namespace {

bool isDynamicObject(const btCollisionObject* o) {
    return !o->isStaticOrKinematicObject();
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Both directions have to agree: the group of each proxy must be in the mask of the other, so
    // one side can veto the pair.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (a->isStaticObject() && b->isStaticObject()) return false;
    // A body's own triggers (and ground) move with it and never meet it.
    if (const RigidBody* owner = bodyOf(a); owner && owner == bodyOf(b)) return false;
    // Two kinematic objects get past the static test above, but are paired only if one of them is
    // a trigger.
    return isTriggerObject(a) || isTriggerObject(b) || isDynamicObject(a) || isDynamicObject(b);
}
// The user index says what the user pointer holds: a RigidBody under kBodyObject, otherwise a
// Collider. A wrong index would make these unchecked casts read the wrong type.
const RigidBody* PairFilter::bodyOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return static_cast<const RigidBody*>(o->getUserPointer());
    return static_cast<const Collider*>(o->getUserPointer())->attachedRigidbody();
}

void PhysicsWorld::Impl::moveLoose(btRigidBody& rb, float seconds) {
    if (rb.isStaticOrKinematicObject()) return;
    // Asleep since the last step: it comes to rest, as Bullet puts a body of its own to sleep.
    if (rb.getActivationState() == WANTS_DEACTIVATION) {
        rb.setActivationState(ISLAND_SLEEPING);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (!rb.isActive()) return;
    // Bullet's order for a body that touches nothing: gravity and forces change the velocity,
    // the new velocity moves the body, the forces are spent.
    rb.applyGravity();
    rb.applyDamping(seconds);
    rb.integrateVelocities(seconds);
    btTransform next;
    rb.predictIntegratedTransform(seconds, next);
    rb.proceedToTransform(next);
    rb.clearForces();
    rb.updateDeactivation(seconds);
    if (rb.wantsSleeping()) {
        if (rb.getActivationState() == ACTIVE_TAG) rb.setActivationState(WANTS_DEACTIVATION);
    } else if (rb.getActivationState() != DISABLE_DEACTIVATION) {
        rb.setActivationState(ACTIVE_TAG);
    }
}

void PhysicsWorld::Impl::step(float seconds) {
    syncHeld = false;
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    sync();
    for (RigidBody* b : bodies) {
        BodyNative& bn = *b->native_;
        btRigidBody& rb = *bn.body;
        if (rb.isKinematicObject()) continue;
        bn.velocityBeforeStep = rb.getLinearVelocity();
        if (!rb.isActive()) continue;
        if (b->drag() > 0) rb.setLinearVelocity(rb.getLinearVelocity() / (1 + b->drag() * seconds));
        if (b->angularDrag() > 0)
            rb.setAngularVelocity(rb.getAngularVelocity() / (1 + b->angularDrag() * seconds));
    }
    world.stepSimulation(seconds, 0, seconds);
    for (RigidBody* b : bodies)
        if (b->native_->loose) moveLoose(*b->native_->body, seconds);
    for (RigidBody* b : bodies) {
        btRigidBody& rb = *b->native_->body;
        const btScalar limit = b->maxAngularVelocity();
        if (rb.isKinematicObject() || !std::isfinite(limit)) continue;
        const btVector3 spin = rb.getAngularVelocity();
        if (spin.length2() > limit * limit) rb.setAngularVelocity(spin * (limit / spin.length()));
    }
    tidyTree();
    writeBack();
    sync();
    collectContacts();
    dispatchEvents();
}

}  // namespace engine
