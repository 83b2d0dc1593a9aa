#include "game/ballistics/as_bullet.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "game/ballistics/as_action_camera.h"
#include "game/ballistics/as_action_preset.h"
#include "game/ballistics/as_bullet_hiter.h"
#include "game/ballistics/bullet_holes.h"
#include "game/ballistics/surface_impacts.h"

namespace game {

using namespace engine;

namespace {
constexpr float kMinTrailingRay = 2.0f;
constexpr float kStillMagnitude = 0.2f;
constexpr float kEffectLifetime = 5.0f;
constexpr float kPassOverlap = 0.1f;
}  // namespace

RigidBody* AS_Bullet::body() const {
    return getComponent<RigidBody>();
}

void AS_Bullet::created() {
    initialVelocity = transform().forward() * ForceShoot;
    initialPosition = latestPosition = lastPassPosition_ = transform().position();
    if (RigidBody* rb = body()) {
        rb->setMass(1);
        rb->setDrag(0);
        rb->setAngularDrag(0);
    }
    if (AS_ActionCamera* cam = scene()->findObjectOfType<AS_ActionCamera>()) {
        actionPreset = cam->GetPresets();
        if (AS_ActionPreset* preset = actionPreset.get()) preset->Shoot(object());
    }
    if (MeshRenderer* r = object().getComponentInChildren<MeshRenderer>(true)) r->setEnabled(true);
}

void AS_Bullet::started() {
    hited = firsthited = destroyed = false;
    // The body is still at rest here, so this check's ray has no direction and finds nothing;
    // the launch detection below always runs.
    if (!RayShoot(true)) {
        RigidBody* rb = body();
        if (rb && rb->useGravity())
            PredictionTrajectory();
        else
            FirstDetectTarget();
    }
    destroy(object(), static_cast<float>(LifeTime));
    if (RigidBody* rb = body()) rb->setVelocity(initialVelocity);
}

void AS_Bullet::frame() {
    Vec3 pos = transform().position();
    float moved = glm::distance(pos, latestPosition);
    runningmMagnitude = moved == 0 ? kStillMagnitude : moved;
    latestPosition = pos;
}

void AS_Bullet::physicsStep() {
    // Once the bullet has ended, later steps of the same frame leave it alone.
    if (object().isPendingDestroy()) return;
    if (RigidBody* rb = body()) transform().setForward(rb->velocity());
    RayShoot(false);
    if (!hited) RunningDetectTarget();
}

bool AS_Bullet::tagCheck(const std::string& tag) const {
    return std::find(IgnoreTag.begin(), IgnoreTag.end(), tag) == IgnoreTag.end();
}

bool AS_Bullet::tagDestroyerCheck(const std::string& tag) const {
    return std::find(DestroyerTag.begin(), DestroyerTag.end(), tag) != DestroyerTag.end();
}

bool AS_Bullet::hitedCheck(Collider& collider) {
    // More than the budget, not at it: a pass can still take one collider when the list holds
    // exactly HitCountMax.
    if (static_cast<int>(hittedList.size()) > HitCountMax) return false;
    for (const auto& c : hittedList)
        if (c.get() == &collider) return false;
    hittedList.emplace_back(&collider);
    return true;
}

void AS_Bullet::spawnEffect(const Asset<Template>& effect, const RaycastHit& hit) {
    if (!effect) return;
    // The effect looks like what was struck: dust, splinters, sparks, snow or blood.
    const SurfaceImpacts* impacts = scene()->findObjectOfType<SurfaceImpacts>();
    const SurfaceImpacts::Look look =
        impacts ? impacts->lookOf(hit, effect) : SurfaceImpacts::Look{&effect, {}};
    Quat rotation = hit.object ? hit.object->transform().rotation() : kIdentity;
    SceneObject* fx = scene()->instantiate(**look.effect, hit.point, rotation);
    if (!fx) return;
    SurfaceImpacts::dress(*fx, look);
    fx->transform().setForward(hit.normal);
    destroy(*fx, kEffectLifetime);
}

bool AS_Bullet::RayShoot(bool first) {
    float L = std::max(first ? FirstRaylength : runningmMagnitude, kMinTrailingRay);
    // The frame's distance misses part of a step when frames and physics steps fall apart (a
    // frame without a step reads 0.2, then a step flies the whole way): the trailing ray also
    // reaches back a little past where the last pass ended, so no stretch of the path goes
    // untested, not even a surface the last pass stopped exactly on.
    const Vec3 here = transform().position();
    if (!first) L = std::max(L, glm::distance(here, lastPassPosition_) + kPassOverlap);
    RigidBody* rb = body();
    const Vec3 D = normalizedOrZero(rb ? rb->velocity() : Vec3(0));
    const Vec3 origin = here - D * L;
    const auto& hits = PhysicsWorld::of(*scene()).raycastAll(origin, D, L);
    pass_.assign(hits.begin(), hits.end());

    bool result = false;
    const std::string& ownTag = object().tag();
    for (const RaycastHit& hit : pass_) {
        Collider* collider = hit.collider;
        if (!collider) continue;
        const std::string& tag = collider->object().tag();
        if (tagCheck(tag) && tag != ownTag && hitedCheck(*collider)) {
            if (first)
                firsthited = true;
            else
                hited = true;
            if (hit.body) hit.body->addForce(D * static_cast<float>(HitForce), ForceMode::Force);
            if (AS_BulletHiter* receiver = collider->object().getComponent<AS_BulletHiter>()) {
                spawnEffect(receiver->ParticleHit, hit);
                if (AS_ActionPreset* preset = actionPreset.get(); preset && !firsthited)
                    preset->TargetHited(*this, *receiver, hit.point);
                transform().setPosition(hit.point);
                receiver->OnHit(hit, *this);
            } else {
                spawnEffect(ParticleHit, hit);
                // Nothing moves a surface without a body: the shot's mark can stay on it.
                if (!hit.body)
                    if (BulletHoles* holes = scene()->findObjectOfType<BulletHoles>()) holes->place(hit);
            }
            result = true;
        }
        // HitCountMax is read again: the receiver may just have changed it.
        if (DestroyWhenHit || static_cast<int>(hittedList.size()) >= HitCountMax || tagDestroyerCheck(tag))
            destroyed = true;
    }
    // A struck receiver has moved the bullet to its hit point; the next stretch starts there.
    lastPassPosition_ = transform().position();
    if (destroyed) {
        if (AS_ActionPreset* preset = actionPreset.get()) preset->OnBulletDestroy();
        destroy(object());
    }
    return result;
}

void AS_Bullet::FirstDetectTarget() {
    const auto& hits =
        PhysicsWorld::of(*scene()).raycastAll(transform().position(), transform().forward(), DetectorLength);
    pass_.assign(hits.begin(), hits.end());
    const std::string& ownTag = object().tag();
    for (const RaycastHit& hit : pass_) {
        if (!hit.collider) continue;
        const std::string& tag = hit.collider->object().tag();
        if (!tagCheck(tag) || tag == ownTag) continue;
        AS_BulletHiter* receiver = hit.collider->object().getComponent<AS_BulletHiter>();
        AS_ActionPreset* preset = actionPreset.get();
        if (receiver && preset && !firsthited) preset->FirstDetected(*this, *receiver, hit.point);
    }
}

void AS_Bullet::PredictionTrajectory() {
    RigidBody* rb = body();
    const Vec3 G = rb && rb->useGravity() ? PhysicsWorld::of(*scene()).gravity() : Vec3(0);
    const int N = static_cast<int>(DetectorLength);
    if (N < 1) return;
    const float speed = glm::length(initialVelocity);
    if (speed <= 0) return;  // a bullet with no launch speed has no path to predict
    const float T = 1.0f / speed;
    Vec3 P = initialPosition, V = initialVelocity;
    // The world is looked up once for the up to 2,000 steps, not once per ray.
    PhysicsWorld& world = PhysicsWorld::of(*scene());
    for (int step = 1; step <= N; ++step) {
        Vec3 next = P + V * T + 0.5f * G * T * T;
        V += G * T;
        if (predictionStep(world, P, next)) return;
        P = next;
    }
}

bool AS_Bullet::RayPrediction(Vec3 lastpos, Vec3 currentpos) {
    return predictionStep(PhysicsWorld::of(*scene()), lastpos, currentpos);
}

bool AS_Bullet::predictionStep(PhysicsWorld& world, Vec3 lastpos, Vec3 currentpos) {
    // The query normalises the direction itself (and finds nothing along a zero one).
    const auto& hits = world.raycastAll(lastpos, currentpos - lastpos, 1.0f);
    for (const RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        AS_BulletHiter* receiver = hit.collider->object().getComponent<AS_BulletHiter>();
        AS_ActionPreset* preset = actionPreset.get();
        if (receiver && preset && !firsthited) {
            preset->FirstDetected(*this, *receiver, hit.point);
            return true;
        }
    }
    return false;
}

void AS_Bullet::RunningDetectTarget() {
    RaycastHit hit;
    if (!PhysicsWorld::of(*scene()).raycast(transform().position(), transform().forward(), RunningRaylength,
                                            hit))
        return;
    if (!hit.collider) return;
    const std::string& tag = hit.collider->object().tag();
    if (!tagCheck(tag) || tag == object().tag()) return;
    AS_BulletHiter* receiver = hit.collider->object().getComponent<AS_BulletHiter>();
    AS_ActionPreset* preset = actionPreset.get();
    if (receiver && preset && !firsthited) preset->TargetDetected(*this, *receiver, hit.point);
}

void AS_Bullet::reflect(TypeBuilder<AS_Bullet>& t) {
    t.field("ParticleHit", &AS_Bullet::ParticleHit)
        .field("Damage", &AS_Bullet::Damage)
        .field("ForceShoot", &AS_Bullet::ForceShoot)
        .field("LifeTime", &AS_Bullet::LifeTime)
        .field("HitForce", &AS_Bullet::HitForce)
        .field("HitCountMax", &AS_Bullet::HitCountMax)
        .field("DestroyWhenHit", &AS_Bullet::DestroyWhenHit)
        .field("RunningRaylength", &AS_Bullet::RunningRaylength)
        .field("FirstRaylength", &AS_Bullet::FirstRaylength)
        .field("DetectorLength", &AS_Bullet::DetectorLength)
        .field("IgnoreTag", &AS_Bullet::IgnoreTag)
        .field("DestroyerTag", &AS_Bullet::DestroyerTag)
        .field("PointsScored", &AS_Bullet::PointsScored)
        .field("hited", &AS_Bullet::hited)
        .field("firsthited", &AS_Bullet::firsthited)
        .field("destroyed", &AS_Bullet::destroyed)
        .field("actionPreset", &AS_Bullet::actionPreset)
        .field("initialPosition", &AS_Bullet::initialPosition)
        .field("initialVelocity", &AS_Bullet::initialVelocity)
        .field("hittedList", &AS_Bullet::hittedList)
        .field("runningmMagnitude", &AS_Bullet::runningmMagnitude)
        .field("latestPosition", &AS_Bullet::latestPosition)
        .method("RayShoot", &AS_Bullet::RayShoot)
        .method("FirstDetectTarget", &AS_Bullet::FirstDetectTarget)
        .method("PredictionTrajectory", &AS_Bullet::PredictionTrajectory)
        .method("RayPrediction", &AS_Bullet::RayPrediction)
        .method("RunningDetectTarget", &AS_Bullet::RunningDetectTarget)
        .method("tagCheck", &AS_Bullet::tagCheck)
        .method("tagDestroyerCheck", &AS_Bullet::tagDestroyerCheck);
}

}  // namespace game
