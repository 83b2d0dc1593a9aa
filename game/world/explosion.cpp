#include "game/world/explosion.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/point_light.h"
#include "engine/render/render_world.h"
#include "game/ballistics/as_sound_on_hit.h"
#include "game/world/figure.h"

namespace game {

using namespace engine;

namespace {

// The template's effects are made for a blast of this reach.
constexpr float kTemplateRadius = 6;
constexpr int kDebris = 12;
constexpr float kDebrisLifetime = 8;
// The bang of a blast of the template's reach is heard at full strength this far off, falling
// away beyond (a shot's report is as loud at a metre): a blast 300 m off still booms.
constexpr float kBangFullTo = 40;
constexpr float kBangLasts = 4;
const Color kBurnt{0.1f, 0.085f, 0.075f, 1};

}  // namespace

void Explosion::started() {
    const float scale = std::clamp(radius / kTemplateRadius, 0.3f, 3.0f);
    sizeEffects(scale);
    throwDebris();
    scorchGround();
    charWrecks();
    startRoutine(smokeAfterFire());
    bang(scale);
    destroy(object(), 14);
}

void Explosion::bang(float scale) {
    if (!sound) return;
    AudioSource& source =
        AS_SoundOnHit::setOff(*scene(), "SoundBlast", transform().position(), {sound}, kBangLasts);
    source.minDistance = kBangFullTo * scale;
    source.maxDistance = std::max(source.maxDistance, source.minDistance * 20);
}

Routine Explosion::smokeAfterFire() {
    co_await waitSeconds(0.2f);
    if (Transform* smoke = transform().find("Smoke")) smoke->object().setActive(true);
}

void Explosion::sizeEffects(float scale) {
    for (ParticleBurst* p : object().getComponentsInChildren<ParticleBurst>(true)) {
        p->size *= scale;
        p->speed *= std::sqrt(scale);
    }
    for (PointLight* l : object().getComponentsInChildren<PointLight>(true)) l->range *= scale;
}

void Explosion::throwDebris() {
    // Its own numbers, like the particles': debris must not shift the game's random sequence.
    static std::uint32_t blasts = 0;
    Random rng(0x51ed + ++blasts);
    const Vec3 centre = transform().position();
    for (int i = 0; i < kDebris; ++i) {
        SceneObject& chunk = scene()->createObject("Debris");
        const float size = rng.range(0.08f, 0.3f) * std::clamp(radius / kTemplateRadius, 0.6f, 1.6f);
        chunk.transform().setPosition(
            centre + Vec3(rng.range(-0.3f, 0.3f), rng.range(0.2f, 0.8f), rng.range(-0.3f, 0.3f)));
        chunk.transform().setEulerAngles(Vec3(rng.range(0.0f, 360.0f), rng.range(0.0f, 360.0f), 0));
        chunk.transform().setLocalScale(
            Vec3(size, size * rng.range(0.3f, 0.8f), size * rng.range(0.6f, 1.4f)));
        // Bullets pass what flies about, as they pass the pieces of things that broke.
        chunk.setLayer(Layers::kIgnoreRaycast);
        MeshRenderer& r = chunk.addComponent<MeshRenderer>();
        r.color = i % 3 == 0 ? Color{0.32f, 0.3f, 0.28f, 1} : kBurnt;
        r.material = i % 3 == 0 ? Material::Metal : Material::Rock;
        chunk.addComponent<BoxCollider>();
        RigidBody& body = chunk.addComponent<RigidBody>();
        body.setMass(2);
        const float a = rng.range(0.0f, 6.2831853f);
        const float up = rng.range(0.4f, 1.0f);
        const float speed = rng.range(6.0f, 14.0f) * std::sqrt(std::max(radius, 1.0f) / kTemplateRadius);
        body.setVelocity(Vec3(std::cos(a) * (1 - up * 0.5f), up, std::sin(a) * (1 - up * 0.5f)) * speed);
        body.setAngularVelocity(Vec3(rng.range(-8.0f, 8.0f), rng.range(-8.0f, 8.0f), rng.range(-8.0f, 8.0f)));
        destroy(chunk, kDebrisLifetime * rng.range(0.7f, 1.0f));
    }
}

// A ragged dark disc on the ground below the blast.
void Explosion::scorchGround() {
    const Vec3 centre = transform().position();
    PhysicsWorld& world = PhysicsWorld::of(*scene());
    const Vec3 from = centre + Vec3(0, 2, 0);
    float ground = -1e30f;
    Vec3 normal(0, 1, 0);
    for (const RaycastHit& hit : world.raycastAll(from, Vec3(0, -1, 0), radius + 4))
        if (dynamic_cast<const GroundCollider*>(hit.collider) && hit.point.y > ground) {
            ground = hit.point.y;
            normal = hit.normal;
        }
    if (ground < -1e29f) return;
    auto mesh = std::make_shared<MeshData>();
    const float reach = std::max(radius * 0.45f, 1.0f);
    const int around = 14;
    Random rng(static_cast<std::uint32_t>(std::abs(centre.x * 73 + centre.z * 31)) + 1);
    mesh->positions.push_back(Vec3(0));
    mesh->colors.push_back(Color{0.05f, 0.045f, 0.04f, 1});
    for (int i = 0; i < around; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / around;
        const float r = reach * rng.range(0.55f, 1.0f);
        mesh->positions.push_back(Vec3(std::sin(a) * r, 0, std::cos(a) * r));
        mesh->colors.push_back(Color{0.17f, 0.15f, 0.13f, 1});
    }
    mesh->normals.assign(mesh->positions.size(), Vec3(0, 1, 0));
    for (int i = 0; i < around; ++i) {
        const auto a = static_cast<std::uint32_t>(1 + i),
                   b = static_cast<std::uint32_t>(1 + (i + 1) % around);
        // (b - centre) x (a - centre) points up for a going round before b.
        mesh->indices.insert(mesh->indices.end(), {0u, b, a});
    }
    mesh->fitBounds();
    SceneObject& scorch = scene()->createObject("Scorch");
    // A few centimetres up: the depth buffer keeps it apart from the ground at any range.
    scorch.transform().setPosition(Vec3(centre.x, ground, centre.z) + normal * 0.03f);
    // Up along the ground's normal, on a slope too.
    const Vec3 n = glm::normalize(normal);
    const Vec3 side = glm::length(glm::cross(n, axis::forward)) > 1e-3f ? axis::forward : axis::right;
    scorch.transform().setRotation(lookRotation(glm::normalize(glm::cross(glm::cross(n, side), n)), n));
    MeshRenderer& r = scorch.addComponent<MeshRenderer>();
    r.setCustomMesh(std::move(mesh));
    r.color = Color{1, 1, 1, 1};
    r.material = Material::Dirt;
}

// What stood close to the blast (the drum's own pieces, the tanker under its tank, the crates
// beside it) is burnt black; people are not wrecks.
void Explosion::charWrecks() {
    const RenderWorld* world = scene()->findExt<RenderWorld>();
    if (!world) return;
    const Vec3 centre = transform().position();
    const float reach = radius * 0.6f;
    std::vector<MeshRenderer*> burnt;
    world->meshes.each([&](MeshRenderer& r) {
        if (!r.isActiveAndEnabled() || r.customMesh() || r.color.a < 1) return;
        if (&r.object() == &object() || r.object().transform().isChildOf(transform())) return;
        if (glm::length(r.transform().position() - centre) > reach) return;
        for (const Transform* t = &r.transform(); t; t = t->parent())
            if (t->object().getComponent<Figure>()) return;
        burnt.push_back(&r);
    });
    for (MeshRenderer* r : burnt) {
        const float k = 0.8f;
        r->color = Color{r->color.r + (kBurnt.r - r->color.r) * k, r->color.g + (kBurnt.g - r->color.g) * k,
                         r->color.b + (kBurnt.b - r->color.b) * k, 1};
    }
    // A burnt wreck smokes on for a while.
    if (!burnt.empty())
        if (SceneObject* smoke =
                transform().find("Wreck Smoke") ? &transform().find("Wreck Smoke")->object() : nullptr)
            smoke->setActive(true);
}

}  // namespace game
