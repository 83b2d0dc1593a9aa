// Contacts and triggers: gathered from Bullet's manifolds after a step, then sent to the
// components of the objects involved.

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_impl.h"

namespace engine {
namespace {

// Bullet keeps a contact from a little before two colliders meet (it finds them at the start of
// the step in which they meet) until they are a little apart. Colliders touch for as long as it
// keeps one, so a resting contact does not flicker; a trigger is entered only once the other
// collider is really inside it.
constexpr float kTriggerDepth = 0;

}  // namespace

btVector3 PhysicsWorld::Impl::speedOf(const Collider& c) const {
    const RigidBody* b = c.native_ ? c.native_->body : nullptr;
    if (!b || !b->native_) return btVector3(0, 0, 0);
    const btRigidBody& rb = *b->native_->body;
    return rb.isKinematicObject() ? rb.getLinearVelocity() : b->native_->velocityBeforeStep;
}

void PhysicsWorld::Impl::collectContacts() {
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

void PhysicsWorld::Impl::sendTrigger(Collider& trigger, Collider& other) {
    Ref<Collider> otherRef(&other);
    std::vector<Ref<Component>> receivers;
    for (const auto& comp : trigger.object().components()) receivers.emplace_back(comp.get());
    for (auto& r : receivers) {
        Component* comp = r.get();
        Collider* o = otherRef.get();
        if (comp && o && comp->isActiveAndEnabled()) comp->triggerEntered(*o);
    }
}

void PhysicsWorld::Impl::sendContact(Collider& self, Collider& other, const Vec3& point, const Vec3& normal,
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

void PhysicsWorld::Impl::dispatchEvents() {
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

}  // namespace engine
