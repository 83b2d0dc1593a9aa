#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/native_objects.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/value_checks.h"

namespace engine {
namespace {

// Bullet's defaults put bodies to sleep below 0.8 m/s, which freezes slow slides and rolls.
constexpr float kLinearSleepThreshold = 0.2f;
constexpr float kAngularSleepThreshold = 0.2f;
// Bullet keeps a contact from a little before two colliders meet (it finds them at the start of
// the step in which they meet) until they are a little apart. Colliders touch for as long as it
// keeps one, so a resting contact does not flicker; a trigger is entered only once the other
// collider is really inside it.
constexpr float kTriggerDepth = 0;
// How close a sphere may come to a shape and still overlap it, for rounding.
constexpr float kOverlapSlop = 1e-4f;
// Bullet's broadphase trees degrade when many objects go in one after another (a scene load, or
// Bullet itself moving scenery that has stood still into its tree of fixed objects: a row of
// scenery becomes a list that rays walk one by one), and its own upkeep repairs only a little
// per step. The world rebuilds a tree once it has grown by this many objects, and by a quarter.
constexpr int kRebuildTreeAfter = 64;
// Bodies this close to something that leaves or moves away are woken (see wakeAround).
constexpr float kWakeReach = 0.05f;
// No collider reaches further from the origin. The broadphase tree's float sums overflow on
// shapes of absurd size or place (a typo in a scale), and it then corrupts its own memory.
constexpr float kWorldReach = 1e6f;

btScalar lowerFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return std::min(a->getFriction(), b->getFriction());
}
btScalar higherBounciness(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

bool isTriggerObject(const btCollisionObject* o) {
    return o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
}
bool isDynamicObject(const btCollisionObject* o) {
    return !o->isStaticOrKinematicObject();
}

// Which pairs Bullet considers at all: scenery never collides with scenery, and two objects
// that neither move by physics nor sense (non-trigger kinematic and static) have nothing to do.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->isStaticObject() && b->isStaticObject()) return false;
        // A body's own triggers (and ground) move with it and never meet it.
        if (const RigidBody* owner = bodyOf(a); owner && owner == bodyOf(b)) return false;
        return isTriggerObject(a) || isTriggerObject(b) || isDynamicObject(a) || isDynamicObject(b);
    }
    static const RigidBody* bodyOf(const btCollisionObject* o) {
        if (o->getUserIndex() == kBodyObject) return static_cast<const RigidBody*>(o->getUserPointer());
        return static_cast<const Collider*>(o->getUserPointer())->attachedRigidbody();
    }
};

Vec3 closestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

struct SphereTriangleTest : btTriangleCallback {
    Vec3 centre;
    float radiusSquared;
    bool touched = false;
    void processTriangle(btVector3* t, int, int) override {
        if (touched) return;
        Vec3 q = closestPointOnTriangle(centre, bt::vec(t[0]), bt::vec(t[1]), bt::vec(t[2]));
        Vec3 d = q - centre;
        touched = glm::dot(d, d) <= radiusSquared;
    }
};

// Whether a sphere overlaps a shape placed at `pose`.
bool sphereTouches(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
                   float radius) {
    if (shape.isConvex()) {
        btSphereShape sphere(std::max(radius, 1e-4f));
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver depth;
        btGjkPairDetector gjk(&sphere, static_cast<const btConvexShape*>(&shape), &simplex, &depth);
        btGjkPairDetector::ClosestPointInput in;
        in.m_transformA = btTransform(btQuaternion::getIdentity(), centre);
        in.m_transformB = pose;
        btPointCollector out;
        gjk.getClosestPoints(in, out, nullptr);
        return out.m_hasResult && out.m_distance <= kOverlapSlop;
    }
    btVector3 local = pose.invXform(centre);
    if (shape.getShapeType() == STATIC_PLANE_PROXYTYPE) {
        const auto& plane = static_cast<const btStaticPlaneShape&>(shape);
        return plane.getPlaneNormal().dot(local) - plane.getPlaneConstant() <= radius;
    }
    if (shape.isConcave()) {
        SphereTriangleTest test;
        test.centre = bt::vec(local);
        test.radiusSquared = radius * radius;
        btVector3 r(radius, radius, radius);
        static_cast<const btConcaveShape&>(shape).processAllTriangles(&test, local - r, local + r);
        return test.touched;
    }
    return false;
}

}  // namespace

struct PhysicsWorld::Impl {
    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Stands in for the shape of a body without colliders, which collides with nothing.
    btEmptyShape emptyShape;
    PairFilter pairFilter;
    Vec3 gravity{0, -9.81f, 0};

    // Raw pointers: a component is in these lists exactly while it is in this world, and it
    // leaves before it is destroyed; the world unlinks whatever is left when it goes first.
    std::vector<Collider*> colliders;
    std::vector<Collider*> standalone;
    // Parents before children, so that a body written back never moves one written before it.
    std::vector<RigidBody*> bodies;
    std::vector<Joint*> joints;
    int grounds = 0;
    // Objects in Bullet's two broadphase trees at their last rebuild.
    int treeSizes[2] = {0, 0};
    std::uint32_t nextId = 1;
    std::uint64_t syncedStamp = 0;

    std::vector<Ref<Collider>> rehome;
    std::vector<RaycastHit> hits;
    std::vector<Collider*> overlaps;
    btNodeStack nodeStack;

    struct PairPoint {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        float distance;
        btVector3 point;
        btVector3 normal;  // from b towards a
    };
    struct PendingEvent {
        Ref<Collider> a, b;
        Vec3 point;
        Vec3 normal;
        float relativeSpeed;
        bool trigger;
    };
    std::vector<PairPoint> pairPoints;
    std::vector<std::uint64_t> touching, nextTouching;
    std::vector<PendingEvent> events;

    explicit Impl(PhysicsWorld& w) : owner(w) {
        world.setGravity(bt::vec(gravity));
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
        gCalculateCombinedFrictionCallback = &lowerFriction;
        gCalculateCombinedRestitutionCallback = &higherBounciness;
    }

    ~Impl() {
        while (!joints.empty()) removeJoint(*joints.back());
        while (!bodies.empty()) {
            RigidBody& b = *bodies.back();
            world.removeRigidBody(b.native_->body.get());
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

    // --- Poses ---

    static btTransform bodyPose(const RigidBody& b) {
        const Transform& t = b.transform();
        return bt::pose(t.position(), t.rotation());
    }

    static btTransform colliderPose(const Collider& c) {
        const Transform& t = c.transform();
        btTransform centre(btQuaternion::getIdentity(), bt::vec(c.center() * t.lossyScale()));
        return bt::pose(t.position(), t.rotation()) * centre * c.native_->built.offset;
    }

    static int depthOf(const SceneObject& o) {
        int d = 0;
        for (const Transform* t = o.transform().parent(); t; t = t->parent()) ++d;
        return d;
    }

    RigidBody* nearestBody(const SceneObject& o) const {
        for (const Transform* t = &o.transform(); t; t = t->parent())
            if (RigidBody* b = t->object().getComponent<RigidBody>(); b && b->world_ == &owner) return b;
        return nullptr;
    }

    static void clearCompound(BodyNative& bn) {
        while (bn.compound->getNumChildShapes() > 0)
            bn.compound->removeChildShapeByIndex(bn.compound->getNumChildShapes() - 1);
    }

    // --- Colliders ---

    static Collider* colliderAt(const btCollisionObject* o, int childIndex) {
        if (o->getUserIndex() == kStandaloneCollider) return static_cast<Collider*>(o->getUserPointer());
        if (o->getUserIndex() != kBodyObject) return nullptr;
        const auto& children = static_cast<RigidBody*>(o->getUserPointer())->native_->children;
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < children.size())
            return children[static_cast<size_t>(childIndex)];
        return children.size() == 1 ? children.front() : nullptr;
    }

    void addCollider(Collider& c) {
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

    void removeCollider(Collider& c) {
        if (c.world_ != &owner) return;
        RigidBody* body = c.native_->body;
        if (c.native_->standalone) wakeAround(*c.native_->standalone);
        if (body) wakeAround(*body->native_->body);
        unplace(c);
        if (body) rebuildBody(*body);
        if (dynamic_cast<GroundCollider*>(&c)) --grounds;
        size_t i = c.native_->allIndex;
        colliders[i] = colliders.back();
        colliders[i]->native_->allIndex = i;
        colliders.pop_back();
        c.native_.reset();
        c.world_ = nullptr;
    }

    void refreshCollider(Collider& c) {
        RigidBody* before = c.native_->body;
        unplace(c);
        c.native_->attached = nearestBody(c.object());
        place(c);
        RigidBody* after = c.native_->body;
        if (before && before != after) rebuildBody(*before);
        if (after) rebuildBody(*after);
    }

    // Whether the shape at that pose stays within the world's reach; logged once when not.
    static bool withinReach(Collider& c, const btCollisionShape& shape, const btTransform& pose) {
        btVector3 lo, hi;
        shape.getAabb(pose, lo, hi);
        bool inside = true;
        for (int i = 0; i < 3; ++i)
            inside = inside && std::abs(lo[i]) <= kWorldReach && std::abs(hi[i]) <= kWorldReach;
        if (!inside && !c.native_->outOfReachLogged) {
            c.native_->outOfReachLogged = true;
            Log::error("physics: " + c.object().path() +
                       ": a collider reaching further than a million units from the origin is kept out of "
                       "the world");
        }
        return inside;
    }

    // Builds the collider's shape and puts it into its body's child list or into the world on
    // its own. A body's compound is rebuilt by the caller. False when there is no shape.
    bool place(Collider& c) {
        ColliderNative& n = *c.native_;
        const Transform& t = c.transform();
        bool intoBody = n.attached && !c.isTrigger() && c.canJoinBody();
        n.builtScale = t.lossyScale();
        n.built = c.buildShape(n.builtScale, intoBody);
        n.stamp = t.hierarchyStamp();
        if (n.built.shape && !withinReach(c, *n.built.shape, colliderPose(c))) n.built = {};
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
    void unplace(Collider& c) {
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
    void reshape(Collider& c) {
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

    // --- Bodies ---

    void addBody(RigidBody& b) {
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
                place(*c);
            }
        rebuildBody(b);
        if (!b.isKinematic()) {
            rb.setLinearVelocity(bt::vec(b.velocity_));
            rb.setAngularVelocity(b.freezeRotation() ? btVector3(0, 0, 0) : bt::vec(b.angularVelocity_));
        }
        for (Joint* j : joints) tryConnect(*j);
    }

    void removeBody(RigidBody& b) {
        if (b.world_ != &owner) return;
        BodyNative& bn = *b.native_;
        btRigidBody& rb = *bn.body;
        for (Joint* j : joints)
            if (JointNative& jn = *j->native_; jn.constraint && (&jn.constraint->getRigidBodyA() == &rb ||
                                                                 &jn.constraint->getRigidBodyB() == &rb))
                disconnect(*j);
        b.velocity_ = bt::vec(rb.getLinearVelocity());
        b.angularVelocity_ = bt::vec(rb.getAngularVelocity());
        wakeAround(rb);
        world.removeRigidBody(&rb);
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

    void refreshBody(RigidBody& b) {
        btRigidBody& rb = *b.native_->body;
        bool wasKinematic = rb.isKinematicObject();
        world.removeRigidBody(&rb);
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

    btVector3 inertiaOf(const RigidBody& b) const {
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

    void applySettings(RigidBody& b) {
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

    void addToWorld(RigidBody& b) {
        btRigidBody& rb = *b.native_->body;
        bool collides = !b.native_->children.empty();
        world.addRigidBody(&rb, collides ? btBroadphaseProxy::DefaultFilter : 0,
                           collides ? btBroadphaseProxy::AllFilter : 0);
    }

    // Puts the body's colliders into its compound and the body back into the world.
    void rebuildBody(RigidBody& b) {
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
    void wakeAround(const btCollisionObject& obj) {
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

    // --- Joints ---

    static btMatrix3x3 frameBasis(const Vec3& axisIn, int frameAxis) {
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

    void addJoint(Joint& j) {
        if (j.world_) return;
        j.world_ = &owner;
        j.native_ = std::make_unique<JointNative>();
        j.native_->toWorld = !j.connectedBody;
        joints.push_back(&j);
        tryConnect(j);
    }

    void removeJoint(Joint& j) {
        if (j.world_ != &owner) return;
        disconnect(j);
        joints.erase(std::find(joints.begin(), joints.end(), &j));
        j.native_.reset();
        j.world_ = nullptr;
    }

    void tryConnect(Joint& j) {
        JointNative& jn = *j.native_;
        if (jn.constraint) return;
        RigidBody* own = j.object().getComponent<RigidBody>();
        if (!own || own->world_ != &owner) return;
        RigidBody* other = jn.toWorld ? nullptr : j.connectedBody.get();
        if (!jn.toWorld && (!other || other->world_ != &owner || other == own)) return;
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

    void disconnect(Joint& j) {
        JointNative& jn = *j.native_;
        if (!jn.constraint) return;
        world.removeConstraint(jn.constraint.get());
        jn.constraint->getRigidBodyA().activate(true);
        jn.constraint->getRigidBodyB().activate(true);
        jn.constraint.reset();
    }

    // --- Keeping Bullet and the transforms in step ---

    void syncIfMoved() {
        if (Transform::latestStamp() != syncedStamp)
            sync();
        else
            tidyTree();
    }

    void tidyTree() {
        bool grown = false;
        for (int i = 0; i < 2; ++i) {
            int now = broadphase.m_sets[i].m_leaves;
            int growth = now - treeSizes[i];
            grown |= growth >= kRebuildTreeAfter && growth * 4 >= now;
            treeSizes[i] = std::min(treeSizes[i], now);
        }
        if (!grown) return;
        broadphase.optimize();
        for (int i = 0; i < 2; ++i) treeSizes[i] = broadphase.m_sets[i].m_leaves;
    }

    void sync() {
        for (RigidBody* b : bodies) syncBody(*b);
        for (Collider* c : standalone) syncStandalone(*c);
        // Colliders whose objects were moved under another body, or out from under theirs.
        for (auto& r : rehome)
            if (Collider* c = r.get(); c && c->world_ == &owner) refreshCollider(*c);
        rehome.clear();
        syncedStamp = Transform::latestStamp();
        tidyTree();
    }

    void syncBody(RigidBody& b) {
        BodyNative& bn = *b.native_;
        btRigidBody& rb = *bn.body;
        std::uint64_t s = b.transform().hierarchyStamp();
        bool moved = s != bn.stamp;
        if (moved) {
            // Moved by hand (or with its parent): a teleport that keeps the velocity.
            btTransform pose = bodyPose(b);
            if (!rb.isKinematicObject()) wakeAround(rb);
            rb.setWorldTransform(pose);
            if (!rb.isKinematicObject()) {
                rb.setInterpolationWorldTransform(pose);
                rb.activate(true);
            }
            bn.stamp = s;
        }
        bool rescaled = false, relocated = false;
        for (Collider* c : bn.children) {
            ColliderNative& n = *c->native_;
            std::uint64_t cs = c->transform().hierarchyStamp();
            if (cs == n.stamp && !moved) continue;
            n.stamp = cs;
            if (nearestBody(c->object()) != &b) rehome.emplace_back(c);
            if (c->transform().lossyScale() != n.builtScale)
                rescaled = true;
            else
                relocated = true;
        }
        if (rescaled) {
            // Out of Bullet's hands before the old shapes are freed.
            world.removeRigidBody(&rb);
            clearCompound(bn);
            for (Collider* c : bn.children) {
                ColliderNative& n = *c->native_;
                n.builtScale = c->transform().lossyScale();
                n.built = c->buildShape(n.builtScale, true);
                if (n.built.shape && !withinReach(*c, *n.built.shape, colliderPose(*c))) n.built = {};
            }
            // A collider whose new shape came out empty leaves the body.
            std::vector<Collider*> empty;
            for (Collider* c : bn.children)
                if (!c->native_->built.shape) empty.push_back(c);
            for (Collider* c : empty) {
                bn.children.erase(std::find(bn.children.begin(), bn.children.end(), c));
                c->native_->body = nullptr;
            }
            rebuildBody(b);
        } else if (relocated) {
            btTransform toBody = bodyPose(b).inverse();
            for (size_t i = 0; i < bn.children.size(); ++i)
                bn.compound->updateChildTransform(static_cast<int>(i), toBody * colliderPose(*bn.children[i]),
                                                  false);
            bn.compound->recalculateLocalAabb();
        }
        if (moved || relocated) world.updateSingleAabb(&rb);
    }

    void syncStandalone(Collider& c) {
        ColliderNative& n = *c.native_;
        std::uint64_t s = c.transform().hierarchyStamp();
        if (s == n.stamp) return;
        n.stamp = s;
        if (nearestBody(c.object()) != n.attached) rehome.emplace_back(&c);
        btCollisionObject& obj = *n.standalone;
        if (!n.moved) {
            // Scenery that moves is kinematic to Bullet: it keeps waking what it touches and
            // meets triggers and other scenery. What slept on it where it stood wakes now.
            wakeAround(obj);
            n.moved = true;
            obj.setCollisionFlags((obj.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
            obj.forceActivationState(DISABLE_DEACTIVATION);
        }
        if (c.transform().lossyScale() != n.builtScale) reshape(c);
        const btTransform pose = colliderPose(c);
        if (!withinReach(c, *obj.getCollisionShape(), pose)) {
            // Placed anew after this pass, which keeps it out of the world.
            rehome.emplace_back(&c);
            return;
        }
        obj.setWorldTransform(pose);
        world.updateSingleAabb(&obj);
    }

    void writeBack() {
        for (RigidBody* b : bodies) {
            BodyNative& bn = *b->native_;
            btRigidBody& rb = *bn.body;
            if (rb.isKinematicObject()) continue;
            bool awake = rb.isActive();
            if (!awake && !bn.awakeAtWriteBack) continue;
            bn.awakeAtWriteBack = awake;
            const btTransform& t = rb.getWorldTransform();
            b->transform().setPositionAndRotation(bt::vec(t.getOrigin()), bt::quat(t.getRotation()));
            bn.written = true;
        }
        // Our own writes are not hand moves.
        for (RigidBody* b : bodies) {
            BodyNative& bn = *b->native_;
            if (!bn.written) continue;
            bn.written = false;
            bn.stamp = b->transform().hierarchyStamp();
            for (Collider* c : bn.children) c->native_->stamp = c->transform().hierarchyStamp();
        }
    }

    // --- Stepping ---

    void step(float seconds) {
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

    btVector3 speedOf(const Collider& c) const {
        const RigidBody* b = c.native_ ? c.native_->body : nullptr;
        if (!b || !b->native_) return btVector3(0, 0, 0);
        const btRigidBody& rb = *b->native_->body;
        return rb.isKinematicObject() ? rb.getLinearVelocity() : b->native_->velocityBeforeStep;
    }

    void collectContacts() {
        pairPoints.clear();
        int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                Collider* a = colliderAt(m->getBody0(), p.m_index0);
                Collider* b = colliderAt(m->getBody1(), p.m_index1);
                if (!a || !b || a == b) continue;
                btVector3 normal = p.m_normalWorldOnB;
                if (a->native_->id > b->native_->id) {
                    std::swap(a, b);
                    normal = -normal;
                }
                std::uint64_t key = (static_cast<std::uint64_t>(a->native_->id) << 32) | b->native_->id;
                pairPoints.push_back({key, a, b, p.getDistance(),
                                      (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f, normal});
            }
        }
        std::sort(pairPoints.begin(), pairPoints.end(), [](const PairPoint& x, const PairPoint& y) {
            return x.key != y.key ? x.key < y.key : x.distance < y.distance;
        });
        nextTouching.clear();
        events.clear();
        for (size_t i = 0; i < pairPoints.size();) {
            const PairPoint& deepest = pairPoints[i];
            bool was = std::binary_search(touching.begin(), touching.end(), deepest.key);
            bool trigger = deepest.a->isTrigger() || deepest.b->isTrigger();
            bool begins = !was && (!trigger || deepest.distance < kTriggerDepth);
            if (was || begins) nextTouching.push_back(deepest.key);
            if (begins) {
                float speed = (speedOf(*deepest.a) - speedOf(*deepest.b)).length();
                events.push_back(
                    {deepest.a, deepest.b, bt::vec(deepest.point), bt::vec(deepest.normal), speed, trigger});
            }
            size_t j = i + 1;
            while (j < pairPoints.size() && pairPoints[j].key == deepest.key) ++j;
            i = j;
        }
        touching.swap(nextTouching);
    }

    static void sendTrigger(Collider& trigger, Collider& other) {
        Ref<Collider> otherRef(&other);
        std::vector<Ref<Component>> receivers;
        for (const auto& comp : trigger.object().components()) receivers.emplace_back(comp.get());
        for (auto& r : receivers) {
            Component* comp = r.get();
            Collider* o = otherRef.get();
            if (comp && o && comp->isActiveAndEnabled()) comp->triggerEntered(*o);
        }
    }

    static void sendContact(Collider& self, Collider& other, const Vec3& point, const Vec3& normal,
                            float speed) {
        Ref<Collider> selfRef(&self), otherRef(&other);
        std::vector<Ref<Component>> receivers;
        SceneObject& own = self.object();
        for (const auto& comp : own.components()) receivers.emplace_back(comp.get());
        if (RigidBody* body = self.attachedRigidbody(); body && &body->object() != &own)
            for (const auto& comp : body->object().components()) receivers.emplace_back(comp.get());
        for (auto& r : receivers) {
            Component* comp = r.get();
            Collider* s = selfRef.get();
            Collider* o = otherRef.get();
            if (!comp || !s || !o || !comp->isActiveAndEnabled()) continue;
            Contact contact{s, o, point, normal, speed};
            comp->touched(contact);
        }
    }

    void dispatchEvents() {
        // Handlers may step nothing but may query, move, switch off and spawn; the events were
        // gathered first and every target is looked up again before its call.
        std::vector<PendingEvent> pending;
        pending.swap(events);
        for (const PendingEvent& e : pending) {
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!a || !b) continue;
            if (e.trigger) {
                if (a->isTrigger()) sendTrigger(*a, *b);
                a = e.a.get();
                b = e.b.get();
                if (a && b && b->isTrigger()) sendTrigger(*b, *a);
            } else {
                sendContact(*a, *b, e.point, e.normal, e.relativeSpeed);
                a = e.a.get();
                b = e.b.get();
                if (a && b) sendContact(*b, *a, e.point, -e.normal, e.relativeSpeed);
            }
        }
        // Keeps the buffer's capacity for the next step.
        pending.clear();
        if (events.empty()) events.swap(pending);
    }

    // --- Queries ---

    static bool onLayers(const Collider& c, std::uint32_t mask) {
        return mask & Layers::maskOf(c.object().layer());
    }

    // Triggers and objects off the mask are skipped before their shapes are tested; a body's
    // colliders are sorted out one by one as they are hit.
    static bool worthTesting(const btBroadphaseProxy* proxy, std::uint32_t mask) {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kStandaloneCollider) {
            const auto* c = static_cast<const Collider*>(o->getUserPointer());
            return !isTriggerObject(o) && onLayers(*c, mask);
        }
        return o->getUserIndex() == kBodyObject;
    }

    static void fillHit(RaycastHit& h, Collider& c) {
        h.collider = &c;
        h.body = c.native_->attached;
        h.object = h.body ? &h.body->object() : &c.object();
    }

    // How far a ray without a length limit needs to go: out of the world's bounds.
    float reachFrom(const btVector3& origin) const {
        btVector3 lo, hi;
        broadphase.getBroadphaseAabb(lo, hi);
        btVector3 far((std::max)(std::abs(lo.x() - origin.x()), std::abs(hi.x() - origin.x())),
                      (std::max)(std::abs(lo.y() - origin.y()), std::abs(hi.y() - origin.y())),
                      (std::max)(std::abs(lo.z() - origin.z()), std::abs(hi.z() - origin.z())));
        return far.length() + 1;
    }

    struct Ray {
        btVector3 from, to;
        float length;
    };

    bool prepareRay(const Vec3& origin, const Vec3& direction, float maxDistance, Ray& ray) {
        float dirLength = glm::length(direction);
        if (!checks::isFinite(origin) || !std::isfinite(dirLength) || dirLength < 1e-12f ||
            !(maxDistance > 0))
            return false;
        syncIfMoved();
        ray.from = bt::vec(origin);
        ray.length = std::isfinite(maxDistance) ? maxDistance : reachFrom(ray.from);
        ray.to = ray.from + bt::vec(direction / dirLength) * ray.length;
        return true;
    }

    struct AllHits : btCollisionWorld::RayResultCallback {
        std::vector<RaycastHit>& out;
        const Ray& ray;
        std::uint32_t mask;
        AllHits(std::vector<RaycastHit>& o, const Ray& r, std::uint32_t m) : out(o), ray(r), mask(m) {
            m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return RayResultCallback::needsCollision(proxy) && worthTesting(proxy, mask);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            Collider* c = colliderAt(r.m_collisionObject,
                                     r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
            if (!c || !onLayers(*c, mask)) return m_closestHitFraction;
            // A mesh reports each of its triangles the ray meets; the collider counts once, where
            // the ray first enters it. The triangles of one object come one after another.
            if (r.m_collisionObject != m_collisionObject) objectStart = out.size();
            m_collisionObject = r.m_collisionObject;
            float distance = r.m_hitFraction * ray.length;
            auto same = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(objectStart), out.end(),
                                     [c](const RaycastHit& h) { return h.collider == c; });
            if (same != out.end() && same->distance <= distance) return m_closestHitFraction;
            RaycastHit& h = same != out.end() ? *same : out.emplace_back();
            fillHit(h, *c);
            h.point = bt::vec(ray.from.lerp(ray.to, r.m_hitFraction));
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            h.normal = bt::vec(n.normalized());
            h.distance = distance;
            return m_closestHitFraction;
        }
        size_t objectStart = 0;
    };

    struct NearestHit : btCollisionWorld::RayResultCallback {
        RaycastHit& out;
        const Ray& ray;
        std::uint32_t mask;
        NearestHit(RaycastHit& o, const Ray& r, std::uint32_t m) : out(o), ray(r), mask(m) {
            m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return RayResultCallback::needsCollision(proxy) && worthTesting(proxy, mask);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            Collider* c = colliderAt(r.m_collisionObject,
                                     r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
            if (!c || !onLayers(*c, mask) || r.m_hitFraction > m_closestHitFraction)
                return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            fillHit(out, *c);
            out.point = bt::vec(ray.from.lerp(ray.to, r.m_hitFraction));
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            out.normal = bt::vec(n.normalized());
            out.distance = r.m_hitFraction * ray.length;
            return r.m_hitFraction;
        }
    };

    struct NearestSweep : btCollisionWorld::ConvexResultCallback {
        RaycastHit& out;
        float length;
        std::uint32_t mask;
        const RigidBody* ignore;
        bool found = false;
        NearestSweep(RaycastHit& o, float len, std::uint32_t m, const RigidBody* ig)
            : out(o), length(len), mask(m), ignore(ig) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ConvexResultCallback::needsCollision(proxy) || !worthTesting(proxy, mask)) return false;
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return !(ignore && o->getUserIndex() == kBodyObject && o->getUserPointer() == ignore);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            Collider* c = colliderAt(r.m_hitCollisionObject,
                                     r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
            if (!c || !onLayers(*c, mask) || r.m_hitFraction > m_closestHitFraction)
                return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            found = true;
            fillHit(out, *c);
            out.point = bt::vec(r.m_hitPointLocal);
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            out.normal = bt::vec(n.normalized());
            out.distance = r.m_hitFraction * length;
            return r.m_hitFraction;
        }
    };

    struct OverlapCollector : btDbvt::ICollide {
        std::vector<Collider*>& out;
        btVector3 centre;
        float radius;
        std::uint32_t mask;
        OverlapCollector(std::vector<Collider*>& o, const btVector3& c, float r, std::uint32_t m)
            : out(o), centre(c), radius(r), mask(m) {}
        void Process(const btDbvtNode* leaf) override {
            auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
            if (!proxy->m_collisionFilterMask || !worthTesting(proxy, mask)) return;
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kStandaloneCollider) {
                auto* c = static_cast<Collider*>(o->getUserPointer());
                if (sphereTouches(*o->getCollisionShape(), o->getWorldTransform(), centre, radius))
                    out.push_back(c);
                return;
            }
            const auto& body = *static_cast<RigidBody*>(o->getUserPointer())->native_;
            for (size_t i = 0; i < body.children.size(); ++i) {
                Collider* c = body.children[i];
                if (!onLayers(*c, mask)) continue;
                btTransform pose =
                    o->getWorldTransform() * body.compound->getChildTransform(static_cast<int>(i));
                if (sphereTouches(*c->native_->built.shape, pose, centre, radius)) out.push_back(c);
            }
        }
    };
};

PhysicsWorld::PhysicsWorld(Scene&) : impl_(std::make_unique<Impl>(*this)) {}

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

const std::vector<RaycastHit>& PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction,
                                                        float maxDistance, std::uint32_t layerMask) {
    Impl& w = *impl_;
    w.hits.clear();
    Impl::Ray ray;
    if (!w.prepareRay(origin, direction, maxDistance, ray)) return w.hits;
    Impl::AllHits callback(w.hits, ray, layerMask);
    w.world.rayTest(ray.from, ray.to, callback);
    return w.hits;
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           std::uint32_t layerMask) {
    Impl& w = *impl_;
    Impl::Ray ray;
    if (!w.prepareRay(origin, direction, maxDistance, ray)) return false;
    RaycastHit found;
    Impl::NearestHit callback(found, ray, layerMask);
    w.world.rayTest(ray.from, ray.to, callback);
    if (!callback.hasHit()) return false;
    hit = found;
    return true;
}

const std::vector<Collider*>& PhysicsWorld::overlapSphere(const Vec3& centre, float radius,
                                                          std::uint32_t layerMask) {
    Impl& w = *impl_;
    w.overlaps.clear();
    if (!checks::isFinite(centre) || !std::isfinite(radius) || radius < 0) return w.overlaps;
    w.syncIfMoved();
    btVector3 c = bt::vec(centre);
    btDbvtVolume volume = btDbvtVolume::FromCR(c, radius);
    Impl::OverlapCollector collector(w.overlaps, c, radius, layerMask);
    for (btDbvt& tree : w.broadphase.m_sets)
        if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, volume, w.nodeStack, collector);
    return w.overlaps;
}

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              RaycastHit& hit, std::uint32_t layerMask, const RigidBody* ignore) {
    Impl& w = *impl_;
    Impl::Ray ray;
    if (!std::isfinite(radius) || radius < 0 || !w.prepareRay(origin, direction, maxDistance, ray))
        return false;
    btSphereShape sphere(std::max(radius, 1e-4f));
    RaycastHit found;
    Impl::NearestSweep callback(found, ray.length, layerMask, ignore);
    btTransform from(btQuaternion::getIdentity(), ray.from), to(btQuaternion::getIdentity(), ray.to);
    w.world.convexSweepTest(&sphere, from, to, callback);
    if (!callback.found) return false;
    hit = found;
    return true;
}

void PhysicsWorld::step(float seconds) {
    impl_->step(seconds);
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
