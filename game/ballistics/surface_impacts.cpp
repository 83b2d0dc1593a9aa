#include "game/ballistics/surface_impacts.h"

#include <limits>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/ground_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "game/ballistics/as_ragdoll_replace.h"
#include "game/ballistics/status.h"
#include "game/world/figure.h"
#include "game/world/terrain.h"

namespace game {

using namespace engine;

namespace {

// The renderer that draws what the collider stands for: its own object's, else the one below it
// nearest the hit (a character's part holds its pieces below the collider).
const MeshRenderer* rendererStruck(const SceneObject& o, Vec3 point) {
    if (const MeshRenderer* own = o.getComponent<MeshRenderer>()) return own;
    const MeshRenderer* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const MeshRenderer* r : o.getComponentsInChildren<MeshRenderer>()) {
        const float d = glm::distance(r->transform().position(), point);
        if (d < best) best = d, nearest = r;
    }
    return nearest;
}

Color mix(Color a, Color b, float k) {
    return Color{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a};
}

}  // namespace

SurfaceImpacts::Surface SurfaceImpacts::surfaceOf(const RaycastHit& hit) {
    Surface s;
    if (!hit.collider) return s;
    const SceneObject& o = hit.collider->object();
    s.body = o.compareTag("hit_body") || o.getComponentInParent<Figure>() ||
             o.getComponentInParent<Status>() || o.getComponentInParent<AS_RagdollReplace>();
    if (dynamic_cast<const GroundCollider*>(hit.collider)) {
        s.ground = true;
        // A terrain's ground collider sits on an object of its own below the terrain.
        if (const Transform* up = o.transform().parent())
            if (const Terrain* terrain = up->object().getComponent<Terrain>(); terrain && terrain->built()) {
                const TerrainLook look = terrain->surfaceAt(Vec2(hit.point.x, hit.point.z));
                s.material = look.material;
                s.color = look.color;
                return s;
            }
    }
    if (const MeshRenderer* r = rendererStruck(o, hit.point)) {
        s.material = r->material;
        s.color = r->color;
    }
    return s;
}

SurfaceImpacts::Kind SurfaceImpacts::kindOf(const Surface& s) {
    if (s.body) return Kind::Blood;
    switch (s.material) {
        case Material::Sand:
        case Material::Grass:
        case Material::Dirt:
        case Material::Rock:
        case Material::Asphalt:
        case Material::Brick:
        case Material::Plaster:
        case Material::Cloth:  // a tent or an awning gives a puff of its fibres
            return Kind::Dust;
        case Material::Wood:
        case Material::Bark:
            return Kind::Splinters;
        case Material::Metal:
            return Kind::Sparks;
        case Material::Snow:
            return Kind::Snow;
        case Material::Skin:
            return Kind::Blood;
        case Material::Plain:
        case Material::Glow:
            break;
    }
    // A plain floor is still the ground.
    return s.ground ? Kind::Dust : Kind::Given;
}

std::optional<Color> SurfaceImpacts::debrisColor(const Surface& s) {
    // What each surface crumbles into, warmed or cooled by the colour it is painted.
    auto dust = [&](Color base, float painted) { return mix(base, s.color, painted); };
    switch (kindOf(s)) {
        case Kind::Dust:
            switch (s.material) {
                case Material::Sand:
                    return dust(Color{0.92f, 0.84f, 0.68f, 1}, 0.2f);
                case Material::Grass:
                    return dust(Color{0.50f, 0.44f, 0.30f, 1}, 0.25f);
                case Material::Dirt:
                    return dust(Color{0.46f, 0.37f, 0.27f, 1}, 0.35f);
                case Material::Rock:
                    return dust(Color{0.60f, 0.58f, 0.55f, 1}, 0.35f);
                case Material::Asphalt:
                    return dust(Color{0.36f, 0.36f, 0.37f, 1}, 0.3f);
                case Material::Brick:
                    return dust(Color{0.62f, 0.36f, 0.27f, 1}, 0.4f);
                case Material::Plaster:
                    return dust(Color{0.88f, 0.85f, 0.79f, 1}, 0.35f);
                default:
                    return dust(Color{0.62f, 0.54f, 0.42f, 1}, 0.5f);
            }
        case Kind::Splinters:
            // Fresh wood shows pale under the paint or the bark.
            return dust(Color{0.80f, 0.64f, 0.42f, 1}, 0.3f);
        default:
            return std::nullopt;
    }
}

SurfaceImpacts::Look SurfaceImpacts::lookOf(const RaycastHit& hit, const Asset<Template>& given) const {
    const Surface s = surfaceOf(hit);
    const Asset<Template>* effect = &given;
    switch (kindOf(s)) {
        case Kind::Dust:
            effect = &Dust;
            break;
        case Kind::Splinters:
            effect = &Splinters;
            break;
        case Kind::Sparks:
            effect = &Sparks;
            break;
        case Kind::Snow:
            effect = &Snow;
            break;
        case Kind::Blood:
            effect = &Blood;
            break;
        case Kind::Given:
            break;
    }
    // A look this scene has no template for keeps the given one.
    if (!*effect) return Look{&given, std::nullopt};
    // Chips of stone are darker than its dust; the dust of wood barely so.
    return Look{effect, debrisColor(s), effect == &Splinters ? 0.85f : 0.55f};
}

void SurfaceImpacts::dress(SceneObject& effect, const Look& look) {
    if (!look.tint) return;
    bool first = true;
    for (ParticleBurst* burst : effect.getComponentsInChildren<ParticleBurst>()) {
        const float shade = first ? 1.0f : look.bitsShade;
        burst->color =
            Color{look.tint->r * shade, look.tint->g * shade, look.tint->b * shade, burst->color.a};
        first = false;
    }
}

void SurfaceImpacts::reflect(TypeBuilder<SurfaceImpacts>& t) {
    t.field("Dust", &SurfaceImpacts::Dust)
        .field("Splinters", &SurfaceImpacts::Splinters)
        .field("Sparks", &SurfaceImpacts::Sparks)
        .field("Snow", &SurfaceImpacts::Snow)
        .field("Blood", &SurfaceImpacts::Blood);
}

}  // namespace game
