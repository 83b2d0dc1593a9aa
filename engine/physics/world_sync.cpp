// Keeping Bullet and the transforms in step: whatever moved by hand goes into Bullet before a
// step or query, and what Bullet moved is written back to the objects after a step.

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine {
namespace {

// Bullet's broadphase trees degrade when many objects go in one after another (a scene load, or
// Bullet itself moving scenery that has stood still into its tree of fixed objects: a row of
// scenery becomes a list that rays walk one by one), and its own upkeep repairs only a little
// per step. The world rebuilds a tree once it has grown by this many objects, and by a quarter.
constexpr int kRebuildTreeAfter = 64;

}  // namespace

void PhysicsWorld::Impl::syncIfMoved() {
    if (syncHeld) return;
    if (Transform::latestStamp() != syncedStamp)
        sync();
    else
        tidyTree();
}

void PhysicsWorld::Impl::tidyTree() {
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

void PhysicsWorld::Impl::sync() {
    for (RigidBody* b : bodies) syncBody(*b);
    for (Collider* c : standalone) syncStandalone(*c);
    // Colliders without a shape try again once they move: back within reach, they return.
    for (Collider* c : unplaced)
        if (c->transform().hierarchyStamp() != c->native_->stamp) rehome.emplace_back(c);
    // Colliders whose objects were moved under another body, or out from under theirs.
    for (auto& r : rehome)
        if (Collider* c = r.get(); c && c->world_ == &owner) refreshCollider(*c);
    rehome.clear();
    syncedStamp = Transform::latestStamp();
    tidyTree();
}

void PhysicsWorld::Impl::syncBody(RigidBody& b) {
    BodyNative& bn = *b.native_;
    btRigidBody& rb = *bn.body;
    std::uint64_t s = b.transform().hierarchyStamp();
    bool moved = s != bn.stamp;
    if (moved) {
        // Moved by hand (or with its parent): a teleport that keeps the velocity. Without a
        // collider the body touches nothing, so nothing near it need wake (a pellet turning to
        // its flight beside a thousand others woke them all, each of them).
        btTransform pose = bodyPose(b);
        if (!rb.isKinematicObject() && !bn.children.empty()) wakeAround(rb);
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
        if (rb.isInWorld()) world.removeRigidBody(&rb);
        clearCompound(bn);
        for (Collider* c : bn.children) {
            ColliderNative& n = *c->native_;
            n.builtScale = c->transform().lossyScale();
            n.built = c->buildShape(n.builtScale, true);
        }
        // A collider whose new shape came out empty leaves the body.
        std::vector<Collider*> empty;
        for (Collider* c : bn.children)
            if (!c->native_->built.shape) empty.push_back(c);
        for (Collider* c : empty) {
            bn.children.erase(std::find(bn.children.begin(), bn.children.end(), c));
            c->native_->body = nullptr;
            setUnplaced(*c, true);
        }
        rebuildBody(b);
    } else if (relocated) {
        btTransform toBody = bodyPose(b).inverse();
        for (size_t i = 0; i < bn.children.size(); ++i)
            bn.compound->updateChildTransform(static_cast<int>(i), toBody * colliderPose(*bn.children[i]),
                                              false);
        bn.compound->recalculateLocalAabb();
    }
    if (!moved && !relocated) return;
    // Gone out of reach, it leaves the world; come back, it returns.
    if (bn.keptOut) {
        addToWorld(b);
    } else if (!bodyWithinReach(rb)) {
        keepOut(b);
    } else if (rb.isInWorld()) {
        world.updateSingleAabb(&rb);
    }
}

void PhysicsWorld::Impl::syncStandalone(Collider& c) {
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

void PhysicsWorld::Impl::writeBack() {
    for (RigidBody* b : bodies) {
        BodyNative& bn = *b->native_;
        btRigidBody& rb = *bn.body;
        if (rb.isKinematicObject() || bn.keptOut) continue;
        bool awake = rb.isActive();
        if (!awake && !bn.awakeAtWriteBack) continue;
        bn.awakeAtWriteBack = awake;
        const btTransform& t = rb.getWorldTransform();
        b->transform().setPositionAndRotation(bt::vec(t.getOrigin()), bt::quat(t.getRotation()));
        bn.written = true;
        // Flung out of reach, it stays where it got to until it is moved back.
        if (!bodyWithinReach(rb)) keepOut(*b);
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

}  // namespace engine
