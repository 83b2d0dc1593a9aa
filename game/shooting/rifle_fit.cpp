#include "game/shooting/rifle_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_handdle.h"

namespace game {

using namespace engine;

namespace {

// Points along each side of a drawn part's bounds that are checked against the open middle.
constexpr int kLattice = 4;
constexpr float kMargin = 0.02f;
// The least the barrel turns out to the right, degrees.
constexpr float kLeastTurn = 42;
// Nothing of a rifle shows nearer the eye than this, metres.
constexpr float kNearestShown = 0.2f;
// Part of what lies ahead of the bolt that must stay on screen, so a rifle is never fitted out
// of sight.
constexpr float kShownShare = 0.5f;
// How far the rest pose may move from where the model was made (sideways and down, and back),
// metres, in what steps, and what a metre back costs against one sideways.
constexpr float kReach = 0.4f, kReachBack = 0.6f, kStep = 0.01f, kBackCost = 0.25f;
// A standing rifle sways to rest this far above its rest point (its sway's a x 0.3, a = 0.05).
constexpr float kStandingSway = 0.015f;

struct Screen {
    float tanX, tanY;
    Vec2 of(Vec3 p) const { return {p.x / (p.z * tanX), p.y / (p.z * tanY)}; }
};

}  // namespace

bool RifleFit::overSights(const Gun& gun) {
    return gun.Zooming && !gun.HideGunWhileZooming;
}

void RifleFit::created() {
    if (!RifleCamera)
        for (Camera* c : object().getComponentsInChildren<Camera>(true))
            if (c->clearFlags == CameraClear::DepthOnly) RifleCamera = c;
}

Vec3 RifleFit::cameraPlace() const {
    const Camera* cam = RifleCamera.get();
    return cam ? cam->transform().localPosition() : Vec3(0);
}

RifleFit::Model* RifleFit::modelOf(Gun& gun) {
    for (Model& m : models_)
        if (m.gun.get() == &gun) return &m;
    Model m;
    m.gun = &gun;
    m.templatePosition = gun.positionTemp;
    const Mat4 toRifle = gun.transform().worldToLocal();
    for (const MeshRenderer* mr : gun.object().getComponentsInChildren<MeshRenderer>(true)) {
        const MeshData& data = mr->meshData();
        if (data.positions.empty()) continue;
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const Vec3& p : data.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const Mat4 toModel = toRifle * mr->transform().localToWorld();
        // Corners alone miss a part whose edge or face crosses the middle between them.
        for (int i = 0; i <= kLattice; ++i)
            for (int j = 0; j <= kLattice; ++j)
                for (int k = 0; k <= kLattice; ++k) {
                    if (i % kLattice && j % kLattice && k % kLattice) continue;  // inside
                    const Vec3 f = Vec3(i, j, k) / static_cast<float>(kLattice);
                    m.points.push_back(Vec3(toModel * glm::vec4(glm::mix(lo, hi, f), 1)));
                }
    }
    models_.push_back(std::move(m));
    return &models_.back();
}

RifleFit::Pose RifleFit::restPose(const Gun& gun, float aspect) const {
    const Model* m = nullptr;
    for (const Model& x : models_)
        if (x.gun.get() == &gun) m = &x;
    Pose pose;
    if (!m) return pose;
    const Camera* cam = RifleCamera.get();
    const float tanY = std::tan(glm::radians(cam ? cam->fieldOfView : 60.0f) / 2);
    const Screen screen{tanY * aspect, tanY};
    const float nearest = cam ? cam->nearClipPlane : 0;
    // The barrel points past the corner of the part left open, so no length of it reaches in.
    // On a narrow window that is nearly straight ahead, and the rifle would show only its back
    // end: it turns out at least kLeastTurn, so its side shows.
    const float across = std::max(pointsAt.x * screen.tanX, std::tan(glm::radians(kLeastTurn)));
    pose.rotation = lookRotation(glm::normalize(Vec3(across, pointsAt.y * screen.tanY, 1)));
    const Vec3 eye = cameraPlace();
    // Standing still, the sway holds the rifle this much above its rest pose.
    const Vec3 lift(0, kStandingSway, 0);
    // Screen points run from -1 to 1, so the middle two thirds lie within 2/3 of the centre.
    // A little more than asked, for what lies between the points checked.
    const float clear = clearFraction + kMargin;
    std::vector<Vec3> turned;
    turned.reserve(m->points.size());
    for (const Vec3& c : m->points) turned.push_back(pose.rotation * c);
    // What lies ahead of the bolt (barrel, fore-end, sights) is what must show; the butt may
    // leave the picture on its way to the shoulder.
    size_t ahead = 0;
    for (const Vec3& c : m->points) ahead += c.z > 0;

    // The nearest place to where the model was made, moving right, down and back (the butt goes
    // to the shoulder, past the eye), that leaves the middle open and keeps enough of the rifle in
    // the picture.
    float best = std::numeric_limits<float>::max();
    Vec3 found = m->templatePosition;
    for (float dz = 0; dz <= kReachBack; dz += kStep)
        for (float dx = 0; dx <= kReach; dx += kStep)
            for (float dy = 0; dy <= kReach; dy += kStep) {
                const float cost = dx * dx + dy * dy + kBackCost * dz * dz;
                if (cost >= best) break;  // further down only costs more
                const Vec3 at = m->templatePosition + Vec3(dx, -dy, -dz);
                size_t shown = 0;
                bool open = true;
                for (size_t i = 0; i < turned.size(); ++i) {
                    const Vec3 p = at + lift + turned[i] - eye;
                    if (p.z < nearest) continue;  // not drawn
                    const Vec2 s = screen.of(p);
                    if (std::abs(s.x) < clear && std::abs(s.y) < clear) {
                        open = false;
                        break;
                    }
                    if (std::abs(s.x) >= 1 || std::abs(s.y) >= 1) continue;
                    // What shows right at the eye would fill a corner with one dark lump.
                    if (p.z < kNearestShown) {
                        open = false;
                        break;
                    }
                    if (m->points[i].z > 0) ++shown;
                }
                if (!open || static_cast<float>(shown) < kShownShare * static_cast<float>(ahead)) continue;
                best = cost;
                found = at;
            }
    pose.position = found;
    return pose;
}

RifleFit::Pose RifleFit::aimPose(const Gun& gun) const {
    Pose pose;
    const Transform* front = gun.transform().find("Model/Front Sight");
    const Transform* rear = gun.transform().find("Model/Rear Sight");
    if (!front || !rear) return pose;
    // The top of the front post on the rifle camera's line of sight, the rear sight just before
    // the eye; the standing sway's lift is taken off so the sights settle exactly there.
    const Vec3 post = gun.transform().inverseTransformPoint(front->position()) +
                      Vec3(0, front->lossyScale().y / 2, 0) / gun.transform().lossyScale();
    const Vec3 back = gun.transform().inverseTransformPoint(rear->position());
    const Vec3 eye = cameraPlace();
    pose.position = Vec3(eye.x - post.x, eye.y - post.y - kStandingSway, eye.z + sightDistance - back.z);
    return pose;
}

void RifleFit::frame() {
    GunHanddle* guns = getComponent<GunHanddle>();
    Gun* gun = guns ? guns->CurrentGun.get() : nullptr;
    const Camera* cam = RifleCamera.get();
    if (!gun || !cam) return;
    Model* m = modelOf(*gun);
    if (overSights(*gun)) {
        const Pose aim = aimPose(*gun);
        gun->positionTemp = aim.position;
        gun->rotationTemp = aim.rotation;
        return;
    }
    // Fitted again only when the window's shape or the rifle camera's place changes.
    const float aspect = cam->aspect();
    if (aspect != m->aspect || cameraPlace() != m->camera) {
        m->aspect = aspect;
        m->camera = cameraPlace();
        m->rest = restPose(*gun, aspect);
    }
    gun->positionTemp = m->rest.position;
    gun->rotationTemp = m->rest.rotation;
}

void RifleFit::reflect(TypeBuilder<RifleFit>& t) {
    t.field("RifleCamera", &RifleFit::RifleCamera)
        .field("clearFraction", &RifleFit::clearFraction)
        .field("pointsAt", &RifleFit::pointsAt)
        .field("sightDistance", &RifleFit::sightDistance);
}

}  // namespace game
