#pragma once
// The physics of one scene: a Bullet dynamics world holding the scene's colliders, bodies and
// joints. Components join and leave it themselves; the PhysicsSubsystem steps it. Queries see
// every object where its transform is now: whatever moved since the last query is brought up
// to date first. Queries skip triggers, honour a layer mask and reuse their result buffers, so
// in the steady state they do not allocate.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/physics/raycast_hit.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Joint;
class RigidBody;

class PhysicsWorld : public SceneExtension {
  public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of a scene, made on first use.
    static PhysicsWorld& of(Scene& scene);

    Vec3 gravity() const;
    void setGravity(const Vec3& gravity);
    // A GroundCollider is in the world.
    bool hasGround() const;

    // Every collider the ray crosses within maxDistance (kUnlimited: no limit), in the order the
    // world reports them, each where the ray enters it: a ray that starts inside a collider, or
    // meets a mesh or the ground from behind, does not hit it. The list stays valid until the
    // next query. A zero direction finds nothing.
    const std::vector<RaycastHit>& raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                              std::uint32_t layerMask = Layers::defaultQueryMask());
    // The nearest collider on the ray.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 std::uint32_t layerMask = Layers::defaultQueryMask());
    // Every collider that overlaps the sphere, each once.
    const std::vector<Collider*>& overlapSphere(const Vec3& centre, float radius,
                                                std::uint32_t layerMask = Layers::defaultQueryMask());
    // The nearest collider a sphere meets when swept from `origin` along `direction`; the
    // colliders of `ignore`, and those on `passThrough` or below it, are passed through.
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                    RaycastHit& hit, std::uint32_t layerMask = Layers::defaultQueryMask(),
                    const RigidBody* ignore = nullptr, const SceneObject* passThrough = nullptr);

    // One step of exactly `seconds`: objects that moved are brought in, the simulation runs,
    // dynamic bodies write their objects, then trigger and contact events go out.
    void step(float seconds);
    // Brings every object that moved since the last step or query into the world.
    void syncTransforms();
    // Until the next step, queries stop bringing in what moved: the step's hooks (a thousand
    // pellets each turning to its flight and casting its ray) query the world as it stood when
    // the step began, instead of each query walking every body for the one that turned before
    // it. What moves meanwhile comes in at the step itself.
    void holdSyncUntilStep();

    // The Bullet world itself, for benchmarks and tools that compare against the library.
    btDiscreteDynamicsWorld& bulletWorld();

    // Colliders, bodies and joints join and leave the world of their scene while they are
    // active and enabled (see SceneMembership).
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);

  private:
    friend class Collider;
    friend class RigidBody;
    friend class Joint;
    struct Impl;

    void refreshCollider(Collider& c);
    void refreshBody(RigidBody& b);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
