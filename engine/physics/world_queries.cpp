// Rays, sphere sweeps and sphere overlaps against the world as it stands now.

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/value_checks.h"
#include "engine/physics/world_impl.h"

namespace engine {
namespace {

// How close a sphere may come to a shape and still overlap it, for rounding.
constexpr float kOverlapSlop = 1e-4f;

// Rules out the regions around the triangle in turn: corner a, corner b, edge ab, corner c, edge
// ac, edge bc. What is left projects inside the face. The order matters, since each later test
// relies on the earlier regions being excluded.
Vec3 closestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // `vc` is the weight of corner c; at or below zero, `p` lies on the outer side of ab. With
    // a=(0,0,0), b=(1,0,0), c=(0,1,0) and p=(0.5,-1,0), d1=0.5, d3=-0.5 and vc=-1, so the result
    // is halfway along ab.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    // `d4 - d3` and `d5 - d6` measure how far `p` lies along bc from b and back from c; both must
    // be non-negative for it to project between the two corners.
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The three weights are scaled to sum to 1. For the same triangle and p=(0.25,0.25,1), va=0.5,
    // vb=0.25 and vc=0.25, which gives (0.25,0.25,0).
    float denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Receives the triangles of a concave shape near the sphere. `centre` must be in the shape's own
// space, because that is where Bullet reports the corners.
struct SphereTriangleTest : btTriangleCallback {
    Vec3 centre;
    float radiusSquared;
    bool touched = false;
    void processTriangle(btVector3* t, int, int) override {
        // This callback cannot stop the walk over the triangles, so once one has touched, the rest
        // are passed over cheaply and cannot reset the answer.
        if (touched) return;
        Vec3 q = closestPointOnTriangle(centre, bt::vec(t[0]), bt::vec(t[1]), bt::vec(t[2]));
        Vec3 d = q - centre;
        // Squared lengths are compared to spare a root; a triangle exactly at the radius counts as
        // touched.
        touched = glm::dot(d, d) <= radiusSquared;
    }
};

// Whether a sphere overlaps a shape placed at `pose`.
bool sphereTouches(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
                   float radius) {
    if (shape.isConvex()) {
        // A zero radius is raised to a tiny sphere, so a point query still runs through the same
        // solver.
        btSphereShape sphere(std::max(radius, 1e-4f));
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver depth;
        btGjkPairDetector gjk(&sphere, static_cast<const btConvexShape*>(&shape), &simplex, &depth);
        btGjkPairDetector::ClosestPointInput in;
        in.m_transformA = btTransform(btQuaternion::getIdentity(), centre);
        in.m_transformB = pose;
        btPointCollector out;
        gjk.getClosestPoints(in, out, nullptr);
        // The distance is negative when the shapes penetrate, which the depth solver works out, so
        // one comparison covers deep overlap and a gap within the slop.
        return out.m_hasResult && out.m_distance <= kOverlapSlop;
    }
    // A pose only rotates and moves, so distances survive the change of space and `radius` needs
    // no conversion.
    btVector3 local = pose.invXform(centre);
    // Must come before the concave branch: Bullet counts a plane as concave too. The signed
    // distance makes everything behind the plane solid: with normal (0,1,0) and constant 0, a
    // sphere of radius 1 centred at y=-5 gives -5 <= 1 and overlaps.
    if (shape.getShapeType() == STATIC_PLANE_PROXYTYPE) {
        const auto& plane = static_cast<const btStaticPlaneShape&>(shape);
        return plane.getPlaneNormal().dot(local) - plane.getPlaneConstant() <= radius;
    }
    if (shape.isConcave()) {
        SphereTriangleTest test;
        test.centre = bt::vec(local);
        test.radiusSquared = radius * radius;
        btVector3 r(radius, radius, radius);
        // Bullet picks triangles by the box around the sphere, so some that reach only a corner of
        // the box still have to fail the exact test.
        static_cast<const btConcaveShape&>(shape).processAllTriangles(&test, local - r, local + r);
        return test.touched;
    }
    return false;
}

}  // namespace

bool PhysicsWorld::Impl::onLayers(const Collider& c, std::uint32_t mask) {
    return mask & Layers::maskOf(c.object().layer());
}

// Triggers and objects off the mask are skipped before their shapes are tested; a body's
// colliders are sorted out one by one as they are hit.
bool PhysicsWorld::Impl::worthTesting(const btBroadphaseProxy* proxy, std::uint32_t mask) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The user index tells what the user pointer holds, a Collider or a RigidBody, so it has to be
    // checked before the cast.
    if (o->getUserIndex() == kStandaloneCollider) {
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        return !isTriggerObject(o) && onLayers(*c, mask);
    }
    return o->getUserIndex() == kBodyObject;
}

// Fills only who was hit; the caller still has to set point, normal and distance.
void PhysicsWorld::Impl::fillHit(RaycastHit& h, Collider& c) {
    h.collider = &c;
    h.body = c.native_->attached;
    h.object = h.body ? &h.body->object() : &c.object();
}

// How far a ray without a length limit needs to go: out of the world's bounds.
float PhysicsWorld::Impl::reachFrom(const btVector3& origin) const {
    // Takes the farther side of the bounds on each axis, which also works for an origin outside
    // them. With bounds from -10 to 10 and origin (4,0,0) this is (14,10,10), about 19.9 long, so
    // the reach is about 20.9. The extra 1 keeps the ray from having no length.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    btVector3 far((std::max)(std::abs(lo.x() - origin.x()), std::abs(hi.x() - origin.x())),
                  (std::max)(std::abs(lo.y() - origin.y()), std::abs(hi.y() - origin.y())),
                  (std::max)(std::abs(lo.z() - origin.z()), std::abs(hi.z() - origin.z())));
    return far.length() + 1;
}

bool PhysicsWorld::Impl::prepareRay(const Vec3& origin, const Vec3& direction, float maxDistance, Ray& ray) {
    float dirLength = glm::length(direction);
    // Written as `!(maxDistance > 0)` so that NaN is refused along with zero and negatives.
    // Infinity passes and means no limit.
    if (!checks::isFinite(origin) || !std::isfinite(dirLength) || dirLength < 1e-12f || !(maxDistance > 0))
        return false;
    // Has to run before `reachFrom`, whose bounds depend on where the objects are now.
    syncIfMoved();
    ray.from = bt::vec(origin);
    ray.length = std::isfinite(maxDistance) ? maxDistance : reachFrom(ray.from);
    // The direction is normalised, so its length never affects the reach, and a hit fraction times
    // `ray.length` is a distance: direction (0,0,2) with a limit of 50 and a fraction of 0.2 gives
    // 10.
    ray.to = ray.from + bt::vec(direction / dirLength) * ray.length;
    return true;
}

// What the two ray callbacks share: back faces are not hit, the mask is honoured, and a hit is
// written the same way.
struct PhysicsWorld::Impl::RayQuery : btCollisionWorld::RayResultCallback {
    // Held by reference, so the ray must outlive the callback.
    const Ray& ray;
    std::uint32_t mask;
    RayQuery(const Ray& r, std::uint32_t m) : ray(r), mask(m) {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return RayResultCallback::needsCollision(proxy) && worthTesting(proxy, mask);
    }
    // The collider the result is of, when it is on the mask.
    Collider* colliderOf(const btCollisionWorld::LocalRayResult& r) const {
        // For a compound, Bullet passes the index of the child in the triangle index; without
        // shape info, -1 says that no child is named.
        Collider* c =
            colliderAt(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // The mask is checked here again because a body gets through `worthTesting` whatever the
        // layers of its colliders.
        return c && onLayers(*c, mask) ? c : nullptr;
    }
    void write(RaycastHit& h, Collider& c, const btCollisionWorld::LocalRayResult& r,
               bool normalInWorldSpace) const {
        fillHit(h, c);
        h.point = bt::vec(ray.from.lerp(ray.to, r.m_hitFraction));
        // A local normal is turned by the basis alone; moving it by the object's position would
        // spoil a direction.
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = bt::vec(n.normalized());
        h.distance = r.m_hitFraction * ray.length;
    }
};

// Returns the closest fraction unchanged every time, so Bullet never shortens the ray and goes on
// to report hits farther away. Hits stay in the order Bullet finds them, not by distance.
struct PhysicsWorld::Impl::AllHits : RayQuery {
    std::vector<RaycastHit>& out;
    AllHits(std::vector<RaycastHit>& o, const Ray& r, std::uint32_t m) : RayQuery(r, m), out(o) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = colliderOf(r);
        if (!c) return m_closestHitFraction;
        // A mesh reports each of its triangles the ray meets; the collider counts once, where
        // the ray first enters it. The triangles of one object come one after another.
        if (r.m_collisionObject != m_collisionObject) objectStart = out.size();
        m_collisionObject = r.m_collisionObject;
        float distance = r.m_hitFraction * ray.length;
        // Only entries from the current object are searched. If a mesh reports 8, then 5, then 9,
        // its one entry is written at 8, overwritten at 5 and left alone at 9.
        auto same = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(objectStart), out.end(),
                                 [c](const RaycastHit& h) { return h.collider == c; });
        if (same != out.end() && same->distance <= distance) return m_closestHitFraction;
        write(same != out.end() ? *same : out.emplace_back(), *c, r, normalInWorldSpace);
        return m_closestHitFraction;
    }
    size_t objectStart = 0;
};

// Lowers the closest fraction with each accepted hit, which lets Bullet skip whatever lies beyond
// it.
struct PhysicsWorld::Impl::NearestHit : RayQuery {
    RaycastHit& out;
    NearestHit(RaycastHit& o, const Ray& r, std::uint32_t m) : RayQuery(r, m), out(o) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = colliderOf(r);
        // A collider off the mask leaves the fraction as it was, so it does not hide what stands
        // behind it.
        if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        // `hasHit()` looks at this field, so `raycast` would report a miss without it.
        m_collisionObject = r.m_collisionObject;
        write(out, *c, r, normalInWorldSpace);
        return r.m_hitFraction;
    }
};

struct PhysicsWorld::Impl::NearestSweep : btCollisionWorld::ConvexResultCallback {
    RaycastHit& out;
    float length;
    std::uint32_t mask;
    const RigidBody* ignore;
    const Transform* passThrough;
    bool found = false;
    NearestSweep(RaycastHit& o, float len, std::uint32_t m, const RigidBody* ig, const SceneObject* through)
        : out(o), length(len), mask(m), ignore(ig), passThrough(through ? &through->transform() : nullptr) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy) || !worthTesting(proxy, mask)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The pointers are compared only for body objects, as a standalone collider's user pointer
        // is not a RigidBody.
        return !(ignore && o->getUserIndex() == kBodyObject && o->getUserPointer() == ignore);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c =
            colliderAt(r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        if (!c || !onLayers(*c, mask) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        // Skipped after the hit rather than in `needsCollision`, since one body can hold colliders
        // both inside and outside this hierarchy.
        if (passThrough && c->transform().isChildOf(*passThrough)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        found = true;
        fillHit(out, *c);
        // Despite the field's name, Bullet gives the point of a convex sweep in world space, so it
        // is not transformed.
        out.point = bt::vec(r.m_hitPointLocal);
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        out.normal = bt::vec(n.normalized());
        // This is how far the sphere's centre travels before contact: a sphere of radius 1 sent
        // straight at a wall 10 away gets 9.
        out.distance = r.m_hitFraction * length;
        return r.m_hitFraction;
    }
};

// Called for each tree leaf whose box meets the sphere's box, then tests the real shapes. A body
// can add several colliders, one for each child that overlaps.
struct PhysicsWorld::Impl::OverlapCollector : btDbvt::ICollide {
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
            // `children` and the compound's child shapes share their indices, so both must be kept
            // in the same order. A child's transform is relative to the body, hence the product.
            btTransform pose = o->getWorldTransform() * body.compound->getChildTransform(static_cast<int>(i));
            if (sphereTouches(*c->native_->built.shape, pose, centre, radius)) out.push_back(c);
        }
    }
};

// The result is a buffer owned by the world, which the next call clears; copy it to keep it.
// Refused input gives an empty list.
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
    // Collected apart from `hit`, so the caller's value stays untouched on a miss.
    RaycastHit found;
    Impl::NearestHit callback(found, ray, layerMask);
    w.world.rayTest(ray.from, ray.to, callback);
    if (!callback.hasHit()) return false;
    hit = found;
    return true;
}

// Shares one buffer between calls, like `raycastAll`, so a later call replaces the earlier result.
// A radius of 0 is allowed; negative or non-finite input gives an empty list.
const std::vector<Collider*>& PhysicsWorld::overlapSphere(const Vec3& centre, float radius,
                                                          std::uint32_t layerMask) {
    Impl& w = *impl_;
    w.overlaps.clear();
    if (!checks::isFinite(centre) || !std::isfinite(radius) || radius < 0) return w.overlaps;
    w.syncIfMoved();
    btVector3 c = bt::vec(centre);
    btDbvtVolume volume = btDbvtVolume::FromCR(c, radius);
    Impl::OverlapCollector collector(w.overlaps, c, radius, layerMask);
    // Bullet keeps its objects in two trees, and both have to be searched. An empty tree has no
    // root.
    for (btDbvt& tree : w.broadphase.m_sets)
        if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, volume, w.nodeStack, collector);
    return w.overlaps;
}

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              RaycastHit& hit, std::uint32_t layerMask, const RigidBody* ignore,
                              const SceneObject* passThrough) {
    Impl& w = *impl_;
    Impl::Ray ray;
    // The radius is checked first, so a bad one is refused before any syncing is done.
    if (!std::isfinite(radius) || radius < 0 || !w.prepareRay(origin, direction, maxDistance, ray))
        return false;
    btSphereShape sphere(std::max(radius, 1e-4f));
    RaycastHit found;
    Impl::NearestSweep callback(found, ray.length, layerMask, ignore, passThrough);
    btTransform from(btQuaternion::getIdentity(), ray.from), to(btQuaternion::getIdentity(), ray.to);
    w.world.convexSweepTest(&sphere, from, to, callback);
    if (!callback.found) return false;
    hit = found;
    return true;
}

}  // namespace engine
