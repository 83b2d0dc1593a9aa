// Colliders, bodies and joints joining the world, leaving it and changing their settings.

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine {
namespace {

// Bullet's defaults put bodies to sleep below 0.8 m/s, which freezes slow slides and rolls.
constexpr float kLinearSleepThreshold = 0.2f;
constexpr float kAngularSleepThreshold = 0.2f;
// Bodies this close to something that leaves or moves away are woken (see wakeAround).
constexpr float kWakeReach = 0.05f;
// No collider or body reaches further from the origin. The broadphase tree's float sums
// overflow on shapes of absurd size or place (a typo in a scale, a body moved to 1e20), and it
// then corrupts its own memory.
constexpr float kWorldReach = 1e6f;

bool insideReach(const btVector3& lo, const btVector3& hi) {
    bool inside = true;
    // Written so that NaN is outside too.
    for (int i = 0; i < 3; ++i)
        inside = inside && std::abs(lo[i]) <= kWorldReach && std::abs(hi[i]) <= kWorldReach;
    return inside;
}

// One line per component, however often it goes and comes back.
void reportOutOfReach(const SceneObject& o, bool& said) {
    if (said) return;
    said = true;
    Log::error("physics: " + o.path() +
               ": reaches further than a million units from the origin and is kept out of the world until "
               "it is back within reach");
}

}  // namespace

void PhysicsWorld::Impl::addCollider(Collider& c) {
    if (c.world_) return;
    c.world_ = &owner;
    c.native_ = std::make_unique<ColliderNative>();
    ColliderNative& n = *c.native_;
    n.id = nextId++;
    n.allIndex = colliders.size();
    colliders.push_back(&c);
    if (dynamic_cast<GroundCollider*>(&c)) ++grounds;
    n.attached = nearestBody(c.object());
    if (place(c) && n.body) rebuildBody(*n.body);
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
    if (c.world_ != &owner) return;
    RigidBody* body = c.native_->body;
    if (c.native_->standalone) wakeAround(*c.native_->standalone);
    if (body) wakeAround(*body->native_->body);
    unplace(c);
    setUnplaced(c, false);
    if (body) rebuildBody(*body);
    if (dynamic_cast<GroundCollider*>(&c)) --grounds;
    size_t i = c.native_->allIndex;
    colliders[i] = colliders.back();
    colliders[i]->native_->allIndex = i;
    colliders.pop_back();
    c.native_.reset();
    c.world_ = nullptr;
}

void PhysicsWorld::Impl::refreshCollider(Collider& c) {
    RigidBody* before = c.native_->body;
    unplace(c);
    c.native_->attached = nearestBody(c.object());
    place(c);
    RigidBody* after = c.native_->body;
    if (before && before != after) rebuildBody(*before);
    if (after) rebuildBody(*after);
}

// Whether the shape at that pose stays within the world's reach; logged once when not.
bool PhysicsWorld::Impl::withinReach(Collider& c, const btCollisionShape& shape, const btTransform& pose) {
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    const bool inside = insideReach(lo, hi);
    if (!inside) reportOutOfReach(c.object(), c.native_->outOfReachLogged);
    return inside;
}

bool PhysicsWorld::Impl::bodyWithinReach(const btRigidBody& rb) {
    btVector3 lo, hi;
    rb.getCollisionShape()->getAabb(rb.getWorldTransform(), lo, hi);
    return insideReach(lo, hi);
}

void PhysicsWorld::Impl::setUnplaced(Collider& c, bool unplacedNow) {
    ColliderNative& n = *c.native_;
    if (n.unplaced == unplacedNow) return;
    n.unplaced = unplacedNow;
    if (unplacedNow)
        unplaced.push_back(&c);
    else
        unplaced.erase(std::find(unplaced.begin(), unplaced.end(), &c));
}

// Builds the collider's shape and puts it into its body's child list or into the world on
// its own. A body's compound is rebuilt by the caller. False when there is no shape.
bool PhysicsWorld::Impl::place(Collider& c) {
    ColliderNative& n = *c.native_;
    const Transform& t = c.transform();
    bool intoBody = n.attached && !c.isTrigger() && c.canJoinBody();
    n.builtScale = t.lossyScale();
    n.built = c.buildShape(n.builtScale, intoBody);
    n.stamp = t.hierarchyStamp();
    // A body's colliders are in reach exactly when the body is (see addToWorld).
    if (n.built.shape && !intoBody && !withinReach(c, *n.built.shape, colliderPose(c))) n.built = {};
    setUnplaced(c, !n.built.shape);
    if (!n.built.shape) return false;
    if (intoBody) {
        n.body = n.attached;
        n.body->native_->children.push_back(&c);
        return true;
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(n.built.shape.get());
    obj->setWorldTransform(colliderPose(c));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setFriction(c.friction());
    obj->setRestitution(c.bounciness());
    obj->setUserPointer(&c);
    obj->setUserIndex(kStandaloneCollider);
    obj->setActivationState(ISLAND_SLEEPING);
    n.moved = false;
    world.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (c.isTrigger()) wakeAround(*obj);
    n.standalone = std::move(obj);
    n.standaloneIndex = standalone.size();
    standalone.push_back(&c);
    return true;
}

// Takes the collider out of Bullet; a body it leaves is rebuilt by the caller.
void PhysicsWorld::Impl::unplace(Collider& c) {
    ColliderNative& n = *c.native_;
    if (n.standalone) {
        world.removeCollisionObject(n.standalone.get());
        n.standalone.reset();
        size_t i = n.standaloneIndex;
        standalone[i] = standalone.back();
        standalone[i]->native_->standaloneIndex = i;
        standalone.pop_back();
    }
    if (n.body) {
        BodyNative& bn = *n.body->native_;
        bn.children.erase(std::find(bn.children.begin(), bn.children.end(), &c));
        // The compound still points at the shape; it lets go before the shape is freed.
        clearCompound(bn);
        n.body = nullptr;
        n.childIndex = -1;
    }
    n.built = {};
}

// A standalone collider's scale changed: a new shape in the same Bullet object.
void PhysicsWorld::Impl::reshape(Collider& c) {
    ColliderNative& n = *c.native_;
    BuiltShape old = std::move(n.built);
    n.builtScale = c.transform().lossyScale();
    n.built = c.buildShape(n.builtScale, false);
    if (!n.built.shape) {
        n.built = std::move(old);
        return;
    }
    n.standalone->setCollisionShape(n.built.shape.get());
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(n.standalone->getBroadphaseHandle(),
                                                              &dispatcher);
}

void PhysicsWorld::Impl::addBody(RigidBody& b) {
    if (b.world_) return;
    b.world_ = &owner;
    b.native_ = std::make_unique<BodyNative>();
    BodyNative& bn = *b.native_;
    bn.compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass(), nullptr, &emptyShape);
    bn.body = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *bn.body;
    rb.setUserPointer(&b);
    rb.setUserIndex(kBodyObject);
    btTransform pose = bodyPose(b);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    bn.depth = depthOf(b.object());
    bn.stamp = b.transform().hierarchyStamp();
    auto at = std::upper_bound(bodies.begin(), bodies.end(), bn.depth,
                               [](int d, const RigidBody* o) { return d < o->native_->depth; });
    bodies.insert(at, &b);

    // Colliders on the body's object and below it now belong to it, down to the next body.
    for (Collider* c : b.object().getComponentsInChildren<Collider>())
        if (c->world_ == &owner && nearestBody(c->object()) == &b) {
            RigidBody* before = c->native_->body;
            unplace(*c);
            if (before) rebuildBody(*before);
            c->native_->attached = &b;
            // What the collider said out there on its own it need not say again with the body.
            bn.outOfReachLogged = bn.outOfReachLogged || c->native_->outOfReachLogged;
            place(*c);
        }
    rebuildBody(b);
    if (!b.isKinematic()) {
        rb.setLinearVelocity(bt::vec(b.velocity_));
        rb.setAngularVelocity(b.freezeRotation() ? btVector3(0, 0, 0) : bt::vec(b.angularVelocity_));
    }
    for (Joint* j : joints) tryConnect(*j);
}

void PhysicsWorld::Impl::removeBody(RigidBody& b) {
    if (b.world_ != &owner) return;
    BodyNative& bn = *b.native_;
    btRigidBody& rb = *bn.body;
    disconnectJointsOf(rb);
    b.velocity_ = bt::vec(rb.getLinearVelocity());
    b.angularVelocity_ = bt::vec(rb.getAngularVelocity());
    if (rb.isInWorld()) {
        wakeAround(rb);
        world.removeRigidBody(&rb);
    }
    clearCompound(bn);

    std::vector<Collider*> homeless;
    for (Collider* c : colliders)
        if (c->native_->attached == &b) homeless.push_back(c);
    for (Collider* c : homeless) {
        ColliderNative& n = *c->native_;
        if (n.body) {
            n.body = nullptr;
            n.childIndex = -1;
            n.built = {};
        } else {
            unplace(*c);
        }
    }
    bodies.erase(std::find(bodies.begin(), bodies.end(), &b));
    b.native_.reset();
    b.world_ = nullptr;
    for (Collider* c : homeless) {
        c->native_->attached = nearestBody(c->object());
        if (place(*c) && c->native_->body) rebuildBody(*c->native_->body);
    }
}

void PhysicsWorld::Impl::refreshBody(RigidBody& b) {
    btRigidBody& rb = *b.native_->body;
    bool wasKinematic = rb.isKinematicObject();
    if (rb.isInWorld()) world.removeRigidBody(&rb);
    applySettings(b);
    if (wasKinematic != b.isKinematic()) {
        // From here on the body starts over where its object stands, at rest.
        btTransform pose = bodyPose(b);
        rb.setWorldTransform(pose);
        rb.setInterpolationWorldTransform(pose);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        b.native_->stamp = b.transform().hierarchyStamp();
    }
    addToWorld(b);
    rb.activate(true);
}

btVector3 PhysicsWorld::Impl::inertiaOf(const RigidBody& b) const {
    const BodyNative& bn = *b.native_;
    btVector3 inertia(0, 0, 0);
    if (bn.children.size() == 1) {
        bn.children.front()->native_->built.shape->calculateLocalInertia(b.mass(), inertia);
    } else if (!bn.children.empty()) {
        bn.compound->calculateLocalInertia(b.mass(), inertia);
    } else {
        float i = 0.1f * b.mass();  // a solid ball of radius 0.5
        inertia.setValue(i, i, i);
    }
    return inertia;
}

void PhysicsWorld::Impl::applySettings(RigidBody& b) {
    btRigidBody& rb = *b.native_->body;
    // Bullet marks a body of mass 0 static; the flags are set after the mass.
    rb.setMassProps(b.isKinematic() ? 0 : b.mass(), b.isKinematic() ? btVector3(0, 0, 0) : inertiaOf(b));
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.isKinematic()) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(flags);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    }
    rb.updateInertiaTensor();
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(b.useGravity() ? bt::vec(gravity) : btVector3(0, 0, 0));
    rb.setAngularFactor(b.freezeRotation() ? 0.0f : 1.0f);
    if (b.freezeRotation()) rb.setAngularVelocity(btVector3(0, 0, 0));
    // Drag is applied by the world itself, in the engine's own terms.
    rb.setDamping(0, 0);
    rb.setSleepingThresholds(kLinearSleepThreshold, kAngularSleepThreshold);
}

void PhysicsWorld::Impl::addToWorld(RigidBody& b) {
    BodyNative& bn = *b.native_;
    btRigidBody& rb = *bn.body;
    if (!bodyWithinReach(rb)) {
        keepOut(b);
        return;
    }
    const bool collides = !bn.children.empty();
    bn.loose = !collides && !jointed(b);
    if (!bn.loose)
        world.addRigidBody(&rb, collides ? btBroadphaseProxy::DefaultFilter : 0,
                           collides ? btBroadphaseProxy::AllFilter : 0);
    if (!bn.keptOut) return;
    // Back within reach: its joints hold again.
    bn.keptOut = false;
    for (Joint* j : joints) tryConnect(*j);
}

bool PhysicsWorld::Impl::jointed(const RigidBody& b) const {
    for (const Joint* j : joints)
        if (j->object().getComponent<RigidBody>() == &b || j->connectedBody.get() == &b) return true;
    return false;
}

void PhysicsWorld::Impl::tighten(RigidBody& b) {
    BodyNative& bn = *b.native_;
    if (!bn.loose) return;
    bn.loose = false;
    world.addRigidBody(bn.body.get(), 0, 0);
}

void PhysicsWorld::Impl::keepOut(RigidBody& b) {
    BodyNative& bn = *b.native_;
    btRigidBody& rb = *bn.body;
    bn.loose = false;
    if (rb.isInWorld()) {
        wakeAround(rb);
        world.removeRigidBody(&rb);
    }
    // A joint to a body that is not in the world would be solved against it all the same.
    disconnectJointsOf(rb);
    bn.keptOut = true;
    reportOutOfReach(b.object(), bn.outOfReachLogged);
}

// Puts the body's colliders into its compound and the body back into the world.
void PhysicsWorld::Impl::rebuildBody(RigidBody& b) {
    BodyNative& bn = *b.native_;
    btRigidBody& rb = *bn.body;
    if (rb.isInWorld()) world.removeRigidBody(&rb);
    clearCompound(bn);
    btTransform toBody = bodyPose(b).inverse();
    float friction = 0.6f, bounciness = 0;
    for (size_t i = 0; i < bn.children.size(); ++i) {
        Collider& c = *bn.children[i];
        c.native_->childIndex = static_cast<int>(i);
        bn.compound->addChildShape(toBody * colliderPose(c), c.native_->built.shape.get());
        friction = i == 0 ? c.friction() : std::min(friction, c.friction());
        bounciness = std::max(bounciness, c.bounciness());
    }
    rb.setCollisionShape(bn.children.empty() ? static_cast<btCollisionShape*>(&emptyShape)
                                             : bn.compound.get());
    rb.setFriction(friction);
    rb.setRestitution(bounciness);
    applySettings(b);
    addToWorld(b);
    // Bullet drops a body's contacts when it leaves the world; awake, it finds them again
    // in the next step instead of meeting its neighbours anew when it wakes.
    rb.activate(true);
}

// Bullet wakes nothing when an object leaves the world or jumps away, so bodies asleep on
// it would hang in the air; every body whose bounds come near it wakes instead. A trigger
// put around sleeping bodies wakes them too, or it would never see them inside.
void PhysicsWorld::Impl::wakeAround(const btCollisionObject& obj) {
    const btBroadphaseProxy* proxy = obj.getBroadphaseHandle();
    if (!proxy) return;
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* other) override {
            auto* o = static_cast<btCollisionObject*>(other->m_clientObject);
            if (o != self && !o->isStaticOrKinematicObject()) o->activate(true);
            return true;
        }
    } waker;
    waker.self = &obj;
    const btVector3 reach(kWakeReach, kWakeReach, kWakeReach);
    broadphase.aabbTest(proxy->m_aabbMin - reach, proxy->m_aabbMax + reach, waker);
}

btMatrix3x3 PhysicsWorld::Impl::frameBasis(const Vec3& axisIn, int frameAxis) {
    btVector3 a = bt::vec(normalizedOrZero(axisIn));
    if (a.length2() < 1e-12f) a.setValue(1, 0, 0);
    btVector3 p, q;
    btPlaneSpace1(a, p, q);
    // Columns: the joint's axis on `frameAxis`, the rest right-handed.
    btVector3 cols[3];
    cols[frameAxis] = a;
    cols[(frameAxis + 1) % 3] = p;
    cols[(frameAxis + 2) % 3] = a.cross(p);
    return btMatrix3x3(cols[0].x(), cols[1].x(), cols[2].x(), cols[0].y(), cols[1].y(), cols[2].y(),
                       cols[0].z(), cols[1].z(), cols[2].z());
}

void PhysicsWorld::Impl::addJoint(Joint& j) {
    if (j.world_) return;
    j.world_ = &owner;
    j.native_ = std::make_unique<JointNative>();
    j.native_->toWorld = !j.connectedBody;
    joints.push_back(&j);
    tryConnect(j);
}

void PhysicsWorld::Impl::removeJoint(Joint& j) {
    if (j.world_ != &owner) return;
    disconnect(j);
    joints.erase(std::find(joints.begin(), joints.end(), &j));
    j.native_.reset();
    j.world_ = nullptr;
}

void PhysicsWorld::Impl::tryConnect(Joint& j) {
    JointNative& jn = *j.native_;
    if (jn.constraint) return;
    RigidBody* own = j.object().getComponent<RigidBody>();
    if (!own || own->world_ != &owner || own->native_->keptOut) return;
    RigidBody* other = jn.toWorld ? nullptr : j.connectedBody.get();
    if (!jn.toWorld && (!other || other->world_ != &owner || other == own || other->native_->keptOut)) return;
    tighten(*own);
    if (other) tighten(*other);
    btRigidBody& a = *own->native_->body;
    btRigidBody* b = other ? other->native_->body.get() : nullptr;
    btTransform inOwn(frameBasis(j.axis, j.frameAxis()), bt::vec(j.anchor * j.transform().lossyScale()));
    btTransform inOther =
        b ? b->getWorldTransform().inverse() * a.getWorldTransform() * inOwn : btTransform::getIdentity();
    jn.constraint = j.buildConstraint(a, b, inOwn, inOther);
    world.addConstraint(jn.constraint.get(), !j.enableCollision);
    a.activate(true);
    if (b) b->activate(true);
}

void PhysicsWorld::Impl::disconnectJointsOf(const btRigidBody& rb) {
    for (Joint* j : joints)
        if (JointNative& jn = *j->native_; jn.constraint && (&jn.constraint->getRigidBodyA() == &rb ||
                                                             &jn.constraint->getRigidBodyB() == &rb))
            disconnect(*j);
}

void PhysicsWorld::Impl::disconnect(Joint& j) {
    JointNative& jn = *j.native_;
    if (!jn.constraint) return;
    world.removeConstraint(jn.constraint.get());
    jn.constraint->getRigidBodyA().activate(true);
    jn.constraint->getRigidBodyB().activate(true);
    jn.constraint.reset();
}

}  // namespace engine
