/*
 * Makes the physics components known to the type registry by name, and offers the physics world of
 * the game's scene as the static target "Physics".
 */
#include "engine/physics/physics_types.h"

#include "engine/core/game.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/value_checks.h"

namespace engine {

void registerPhysicsTypes() {
    Registry& r = Registry::instance();
    r.add<Collider>("Collider");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<MeshCollider>("MeshCollider");
    r.add<GroundCollider>("GroundCollider");
    r.add<RigidBody>("RigidBody");
    // Added ahead of HingeJoint and ConeTwistJoint, whose reflect functions name Joint as their
    // base; keep that order when adding joints.
    r.add<Joint>("Joint");
    r.add<HingeJoint>("HingeJoint");
    r.add<ConeTwistJoint>("ConeTwistJoint");
    // The target is looked up through g.scene() whenever the function runs, so it follows the
    // game's scene instead of holding on to one world.
    r.addStatic<PhysicsWorld>(
        "Physics", [](Game& g) { return &PhysicsWorld::of(g.scene()); },
        [](TypeBuilder<PhysicsWorld>& t) {
            t.checkedProperty<Vec3>(
                "gravity", [](const PhysicsWorld& w) { return w.gravity(); },
                [](PhysicsWorld& w, Vec3 v, std::string& error) {
                    // A rejected vector leaves gravity as it was and reports why through error.
                    if (!checks::finiteVector(v, error)) return false;
                    w.setGravity(v);
                    return true;
                });
            t.property<bool>(
                "hasGround", [](const PhysicsWorld& w) { return w.hasGround(); }, nullptr);
        });
}

}  // namespace engine
