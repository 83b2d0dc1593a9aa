#pragma once
// The inside of PhysicsWorld, shared by the files that implement it, one per concern:
// physics_world.cpp (the world and its public face), world_registration.cpp (colliders, bodies
// and joints joining and leaving), world_sync.cpp (moved transforms into Bullet, simulated poses
// back out), world_stepping.cpp (one step and the pairs it considers), world_events.cpp (contacts
// and triggers) and world_queries.cpp (rays, sweeps and overlaps). Only those files include this.

#include <cstdint>
#include <vector>

#include "engine/physics/native_objects.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Which pairs Bullet considers at all: scenery never collides with scenery, and two objects
// that neither move by physics nor sense (non-trigger kinematic and static) have nothing to do.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    static const RigidBody* bodyOf(const btCollisionObject* o);
};

inline bool isTriggerObject(const btCollisionObject* o) {
    return o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
}

// Bullet's default pools hold 4096 contact manifolds and as many pair algorithms: 4 MB made and
// touched before the first body arrives. A scene has a few hundred touching pairs, and past its
// pools Bullet takes each new one from the heap.
inline btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

struct PhysicsWorld::Impl {
    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config{collisionPools()};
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
    // Colliders in the world with no shape in Bullet; see ColliderNative::unplaced.
    std::vector<Collider*> unplaced;
    // Parents before children, so that a body written back never moves one written before it.
    std::vector<RigidBody*> bodies;
    std::vector<Joint*> joints;
    int grounds = 0;
    // Objects in Bullet's two broadphase trees at their last rebuild.
    int treeSizes[2] = {0, 0};
    std::uint32_t nextId = 1;
    std::uint64_t syncedStamp = 0;
    // Set while the components' physics-step hooks run: their queries see the world as the step
    // found it (see holdSyncUntilStep).
    bool syncHeld = false;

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

    explicit Impl(PhysicsWorld& w);
    ~Impl();

    // --- Poses and lookups ---
    static btTransform bodyPose(const RigidBody& b);
    static btTransform colliderPose(const Collider& c);
    static int depthOf(const SceneObject& o);
    RigidBody* nearestBody(const SceneObject& o) const;
    static void clearCompound(BodyNative& bn);
    // The collider behind a Bullet object, or behind one child of a body's compound.
    static Collider* colliderAt(const btCollisionObject* o, int childIndex);

    // --- Registration: colliders ---
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void refreshCollider(Collider& c);
    static bool withinReach(Collider& c, const btCollisionShape& shape, const btTransform& pose);
    // Whether the body, with the shape it has now, stays within reach where Bullet has it.
    static bool bodyWithinReach(const btRigidBody& rb);
    void setUnplaced(Collider& c, bool unplacedNow);
    bool place(Collider& c);
    void unplace(Collider& c);
    void reshape(Collider& c);

    // --- Registration: bodies ---
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void refreshBody(RigidBody& b);
    btVector3 inertiaOf(const RigidBody& b) const;
    void applySettings(RigidBody& b);
    // Puts the body into Bullet, unless it stands beyond the world's reach: then it is kept out.
    void addToWorld(RigidBody& b);
    void keepOut(RigidBody& b);
    // Whether a joint of the world holds the body (its own or as the one it connects to).
    bool jointed(const RigidBody& b) const;
    // A loose body joins Bullet's world, for a joint to hold it.
    void tighten(RigidBody& b);
    void rebuildBody(RigidBody& b);
    void wakeAround(const btCollisionObject& obj);

    // --- Registration: joints ---
    static btMatrix3x3 frameBasis(const Vec3& axisIn, int frameAxis);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    void tryConnect(Joint& j);
    void disconnect(Joint& j);
    void disconnectJointsOf(const btRigidBody& rb);

    // --- Keeping Bullet and the transforms in step ---
    void syncIfMoved();
    void tidyTree();
    void sync();
    void syncBody(RigidBody& b);
    void syncStandalone(Collider& c);
    void writeBack();

    // --- Stepping ---
    void step(float seconds);
    // One step of a loose body, as Bullet steps a body that touches nothing.
    static void moveLoose(btRigidBody& rb, float seconds);

    // --- Events ---
    btVector3 speedOf(const Collider& c) const;
    void collectContacts();
    static void sendTrigger(Collider& trigger, Collider& other);
    static void sendContact(Collider& self, Collider& other, const Vec3& point, const Vec3& normal,
                            float speed);
    void dispatchEvents();

    // --- Queries ---
    static bool onLayers(const Collider& c, std::uint32_t mask);
    static bool worthTesting(const btBroadphaseProxy* proxy, std::uint32_t mask);
    static void fillHit(RaycastHit& h, Collider& c);
    float reachFrom(const btVector3& origin) const;
    struct Ray {
        btVector3 from, to;
        float length;
    };
    bool prepareRay(const Vec3& origin, const Vec3& direction, float maxDistance, Ray& ray);
    struct RayQuery;
    struct AllHits;
    struct NearestHit;
    struct NearestSweep;
    struct OverlapCollector;
};

}  // namespace engine
