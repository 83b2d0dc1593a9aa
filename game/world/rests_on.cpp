#include "game/world/rests_on.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "game/ballistics/hit_normal.h"

namespace game {

using namespace engine;

namespace {
// Kilograms a cubic metre: light enough that the fall looks like a prop's, not a safe's.
constexpr float kDensity = 350;
}  // namespace

void RestsOn::started() {
    supports_ = static_cast<size_t>(
        std::count_if(on.begin(), on.end(), [](const Ref<SceneObject>& r) { return r.get(); }));
}

bool RestsOn::supported() const {
    size_t standing = 0;
    for (const Ref<SceneObject>& ref : on) {
        const SceneObject* o = ref.get();
        if (!o || o->isPendingDestroy() || !o->activeInHierarchy()) continue;
        if (const Hit_Normal* part = o->getComponent<Hit_Normal>(); part && part->broken()) continue;
        if (const RestsOn* below = o->getComponent<RestsOn>(); below && below->fallen()) continue;
        ++standing;
    }
    return standing == supports_;
}

void RestsOn::frame() {
    if (!fallen_ && supports_ > 0 && !supported()) fall();
}

void RestsOn::fall() {
    if (fallen_) return;
    fallen_ = true;
    Log::info("falls: " + object().name());
    // The pieces ride along as they are: their bodies and colliders go, so that the thing is one
    // body shaped by its own collider (a part's is the one bullets score on).
    for (RigidBody* body : object().getComponentsInChildren<RigidBody>(true)) {
        if (&body->object() == &object()) continue;
        for (Collider* c : body->object().getComponents<Collider>()) destroy(*c);
        destroy(*body);
    }
    if (object().getComponents<Collider>().empty()) object().addComponent<BoxCollider>();
    // Heavier the bigger it is.
    float volume = 0;
    if (const MeshRenderer* shape = object().getComponentInChildren<MeshRenderer>(true)) {
        const Vec3 s = glm::abs(shape->transform().lossyScale());
        volume = s.x * s.y * s.z;
    }
    RigidBody* body = object().getComponent<RigidBody>();
    if (!body) body = &object().addComponent<RigidBody>();
    body->setMass(std::clamp(volume * kDensity, 5.0f, 3000.0f));
    body->setKinematic(false);
}

void RestsOn::reflect(TypeBuilder<RestsOn>& t) {
    t.field("on", &RestsOn::on).method("fall", &RestsOn::fall);
}

}  // namespace game
