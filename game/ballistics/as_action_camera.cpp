/*
 * Runs a shot's slow motion and takes over the view while it plays. Presets set the time scale,
 * the two timers and what is followed or looked at; frame() eases the clock and ends what has run
 * out, while physicsStep() moves the camera and plans its next place. That place is followed, then
 * framed on a struck thing, then pulled clear of obstacles. cameraTemp marks that the other
 * cameras' states are remembered, so CameraActive() and CameraRestore() work as a pair.
 */
#include "game/ballistics/as_action_camera.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/ballistics/as_action_preset.h"

namespace game {

using namespace engine;

// Real time, so a 3 second shot lasts 3 seconds however far the clock is slowed.
float AS_ActionCamera::now() const {
    return static_cast<float>(clock().realTime());
}

Vec3 AS_ActionCamera::Direction(Vec3 point1, Vec3 point2) {
    return normalizedOrZero(point1 - point2);
}

void AS_ActionCamera::started() {
    for (auto& p : ActionPresets)
        if (AS_ActionPreset* preset = p.get()) preset->Initialize();
    // The normal step, not the current one: the scene before may have been left in slow
    // motion or paused, with the current step scaled down to match.
    initialFixedTimeStep = clock().normalPhysicsStep();
}

// A PresetIndex inside the list wins; one outside it, such as -1, leaves the random pick standing.
// The draw is made in both cases, so moving it into a branch would change how many random numbers
// are used.
Ref<AS_ActionPreset> AS_ActionCamera::GetPresets() {
    if (ActionPresets.empty()) return {};
    const int count = static_cast<int>(ActionPresets.size());
    int index = random().range(0, count);
    if (PresetIndex >= 0 && PresetIndex < count) index = PresetIndex;
    return ActionPresets[static_cast<size_t>(index)];
}

void AS_ActionCamera::frame() {
    Clock& c = clock();
    float s = c.scale();
    // Closes part of the gap each frame: from 1 towards 0.1 at speed 10, a 0.02 s frame gives 1 -
    // 0.9 * 0.2 = 0.82. A long frame of 0.2 s would overshoot to -0.8, which is dropped.
    float n = s + (timeScaleTarget - s) * c.frameTime() * TimeChangeSpeed;
    if (n >= 0 && n <= 100) c.setScale(n);
    // The step shrinks with the scale to keep slow motion smooth: 0.02 s at scale 0.1 becomes
    // 0.002 s.
    c.setPhysicsStep(initialFixedTimeStep * c.scale());

    // True on every frame once the deadline has passed, so state set without ActionBullet()
    // renewing the timer is cleared again by the next frame().
    if (now() >= timeTemp + TimeDuration) ClearTarget();
    if (now() >= slowtimeTemp + SlowTimeDuration) timeScaleTarget = 1;

    if (cameraTemp) {
        // The music steps back while the shot plays out in slow motion.
        AudioSystem::of(game()).duckMusic();
        // Nothing else may take the view back during the action.
        Camera* own = getComponent<Camera>();
        for (auto& ref : cams)
            if (Camera* cam = ref.get(); cam && cam != own) cam->setEnabled(false);
    }
}

// Moves towards the place planned by the last update, then plans the next. Damping is clamped to
// 1, so the default 10 lands on cameraPosition in a single step; only values below 1 smooth the
// move.
void AS_ActionCamera::physicsStep() {
    Transform& t = transform();
    t.setPosition(lerpClamped(t.position(), cameraPosition, std::clamp(Damping, 0.0f, 1.0f)));
    t.lookAt(lookAtPosition + LookAtOffset);
    updatePlacement();
}

bool AS_ActionCamera::blocksView(const SceneObject& hitObject) const {
    return &hitObject != &object() && hitObject.layer() != IgnoreCameraLayer;
}

namespace {
// A framed thing is the whole of what was struck, up to this radius (a level's group never is).
constexpr float kLargestThing = 6;
// A framed camera stays within these distances of what it frames.
constexpr float kNearestFraming = 1.5f, kFarthestFraming = 60;
// Ways round a blocked view, tried in order: turned about the vertical, then from above.
constexpr float kAroundDegrees[] = {35, -35, 70, -70, 110, -110, 150, -150, 180};
constexpr float kAboveDegrees = 35;
}  // namespace

// With nothing followed, the last wanted place stands and is only adjusted. The order matters:
// frameStruck() needs the fresh lookAtPosition, and keepClear() needs the framing_ and
// LookAtOffset that frameStruck() sets.
void AS_ActionCamera::updatePlacement() {
    if (SceneObject* look = ObjectLookAt.get()) {
        lookAtPosition = look->transform().position();
        if (Follow) ObjectFollowing = look;
    }
    // Only the direction of CameraOffset counts here; a Length of 15 with a LengthOffset of -14
    // puts the camera 1 unit away.
    if (SceneObject* follow = ObjectFollowing.get())
        cameraPosition =
            follow->transform().position() + normalizedOrZero(CameraOffset) * (Length + LengthOffset);
    frameStruck();
    keepClear();

    RaycastHit hit;
    if (PhysicsWorld::of(*scene()).raycast(transform().position(), axis::down, 1.0f, hit) && hit.collider &&
        blocksView(hit.collider->object())) {
        // Aim the next follow position at a point one unit above the ground under the camera.
        Vec3 above(cameraPosition.x, hit.point.y + 1.0f, cameraPosition.z);
        // With ground at y 0, cameraPosition (3, 0.5, 4) and lookAtPosition (0, 1, 0), the raised
        // point is (3, 1, 4) and the direction (0.6, 0, 0.8).
        CameraOffset = normalizedOrZero(above - lookAtPosition);
    }
}

void AS_ActionCamera::noteTarget(SceneObject& target) {
    // Told again every step a target stays ahead; its thing is found once.
    if (target_.get() == &target) return;
    target_ = &target;
    targetThing_ = &thingOf(target, kLargestThing);
}

void AS_ActionCamera::watchBlast(Vec3 centre, float radius) {
    if (!InAction || !(radius > 0)) return;
    BoundingSphere blast;
    blast.empty = false;
    blast.centre = centre;
    blast.radius = radius;
    blast_ = blast_.merged(blast);
}

// Replaces the preset's distance with one that fits the struck thing. framing_ is emptied first,
// so keepClear() tries other sides only when this call framed something.
void AS_ActionCamera::frameStruck() {
    framing_ = {};
    if (!HitTarget || !InAction) return;
    // What the camera looks at after the hit (the struck part, a falling body), else the target.
    SceneObject* part = ObjectLookAt ? ObjectLookAt.get() : target_.get();
    if (part != framedPart_.get()) {
        framedPart_ = part;
        framedThing_ = part ? &thingOf(*part, kLargestThing) : nullptr;
    }
    BoundingSphere sphere;
    if (SceneObject* thing = framedThing_.get()) sphere = boundsOf(*thing);
    if (sphere.empty) {
        // Gone (broken apart) or drawn by nothing: the point looked at, a body's size round it.
        sphere.empty = false;
        sphere.centre = lookAtPosition;
        sphere.radius = 1;
    }
    sphere = sphere.merged(blast_);
    framing_ = sphere;

    const Camera* own = getComponent<Camera>();
    // A sphere of radius r just touches the edges of the view at r / sin(half angle); dividing by
    // kFramedFill moves back from there. Radius 1 at 60 degrees gives 1 / 0.5 / 0.55, about 3.6,
    // while radius 0.3 gives about 1.1 and is raised to 1.5.
    const float halfView = glm::radians((own ? own->fieldOfView : 60.0f) / 2);
    const float distance =
        std::clamp(sphere.radius / std::sin(halfView) / kFramedFill, kNearestFraming, kFarthestFraming);
    // The preset's side of the thing stays; only the distance is the framing's.
    Vec3 dir = normalizedOrZero(cameraPosition - sphere.centre);
    if (dir == Vec3(0)) dir = normalizedOrZero(-transform().forward());
    if (dir == Vec3(0)) dir = axis::back;
    // physicsStep() looks at lookAtPosition + LookAtOffset, so this aims the view at the sphere's
    // centre.
    LookAtOffset = sphere.centre - lookAtPosition;
    cameraPosition = sphere.centre + dir * distance;
}

float AS_ActionCamera::freeDistance(Vec3 from, Vec3 dir, float length) const {
    const std::uint32_t mask = Layers::defaultQueryMask() & ~Layers::maskOf(IgnoreCameraLayer);
    // The target's own colliders are where the view starts from, not in its way.
    const SceneObject* passThrough = framedThing_ ? framedThing_.get() : targetThing_.get();
    RaycastHit hit;
    if (!PhysicsWorld::of(*scene()).sphereCast(from, kClearance, dir, length, hit, mask, nullptr,
                                               passThrough))
        return length;
    return hit.collider && blocksView(hit.collider->object()) ? hit.distance : length;
}

void AS_ActionCamera::keepClear() {
    const Vec3 from = lookAtPosition + LookAtOffset;
    const float wanted = glm::distance(from, cameraPosition);
    if (wanted < 1e-4f) return;
    const Vec3 dir = (cameraPosition - from) / wanted;
    float free = freeDistance(from, dir, wanted);
    if (free >= wanted) return;
    Vec3 best = dir;
    // A framed thing is looked at from another side when something stands close behind the
    // camera's place: from beside it, behind it or above.
    if (!framing_.empty && free < 0.6f * wanted) {
        // A new direction must beat the best so far by 5 percent: with wanted 10 and free 5 it
        // needs more than 5.25. One that reaches the full 10 cannot be beaten, so a later clear
        // direction does not replace it. At free 7 the search is skipped and the camera is just
        // pulled in.
        auto consider = [&](Vec3 d) {
            const float f = freeDistance(from, d, wanted);
            if (f > free * 1.05f) {
                free = f;
                best = d;
            }
        };
        for (float a : kAroundDegrees) consider(angleAxis(a, axis::up) * dir);
        const Vec3 side = glm::cross(axis::up, dir);
        // With `dir` straight up or down the cross product vanishes, leaving no axis to tilt
        // about.
        if (glm::length(side) > 1e-3f) {
            const Vec3 raised = angleAxis(-kAboveDegrees, glm::normalize(side)) * dir;
            consider(raised);
            for (float a : {70.0f, -70.0f}) consider(angleAxis(a, axis::up) * raised);
        }
    }
    cameraPosition = from + best * free;
    // Keeps the side that was found, so the next follow placement starts there and not behind the
    // obstacle.
    CameraOffset = normalizedOrZero(cameraPosition - lookAtPosition);
}

// Set ObjectLookAt and ObjectFollowing before calling, as both are used at once. While an object
// is followed, only the direction to `position` survives, because updatePlacement() sets the
// distance again. With `blend` false the transform jumps now; otherwise physicsStep() moves it.
void AS_ActionCamera::SetPosition(Vec3 position, bool blend) {
    cameraPosition = position;
    if (!blend) transform().setPosition(position);
    if (SceneObject* look = ObjectLookAt.get())
        CameraOffset = normalizedOrZero(position - look->transform().position());
    updatePlacement();
}

// Restarts the shot's timer instead of adding to it: 10 at detection, then 1.2 at the hit, ends
// the shot 1.2 seconds after the hit.
void AS_ActionCamera::ActionBullet(float actionduration) {
    TimeDuration = actionduration;
    timeTemp = now();
    setTarget();
}

void AS_ActionCamera::Slowmotion(float timescale, float slowduration) {
    timeScaleTarget = timescale;
    SlowTimeDuration = slowduration;
    slowtimeTemp = now();
}

void AS_ActionCamera::SlowmotionNow(float timescale, float slowduration) {
    Slowmotion(timescale, slowduration);
    clock().setScale(timescale);
}

// Leaves the slow-motion timer alone, so the target holds only until that timer runs out and
// frame() sets it to 1.
void AS_ActionCamera::TimeSet(float scale) {
    timeScaleTarget = scale;
}

void AS_ActionCamera::TimeSetNow(float scale) {
    timeScaleTarget = scale;
    clock().setScale(scale);
}

// Drops the looked-at object, since updatePlacement() would otherwise overwrite the point with its
// position.
void AS_ActionCamera::SetLookAtPosition(Vec3 pos) {
    lookAtPosition = pos;
    ObjectLookAt = nullptr;
}

// CameraActive() must come first: it switches off the cameras it gathers, this one among them, and
// the lines after it turn this one back on.
void AS_ActionCamera::setTarget() {
    InAction = true;
    CameraActive();
    if (Camera* own = getComponent<Camera>()) own->setEnabled(true);
    if (AudioListener* listener = getComponent<AudioListener>()) listener->setEnabled(true);
}

std::vector<Ref<Camera>> AS_ActionCamera::gatherCameras() const {
    std::vector<Ref<Camera>> out;
    for (Camera* cam : scene()->findObjectsOfType<Camera>()) out.emplace_back(cam);
    return out;
}

// The early return protects the remembered states: a second pass during a shot would record the
// cameras as already off.
void AS_ActionCamera::CameraActive() {
    if (cameraTemp) return;
    cams = gatherCameras();
    cameraEnabledTemp.clear();
    audiolistenerEnabledTemp.clear();
    for (auto& ref : cams) {
        Camera* cam = ref.get();
        AudioListener* listener = cam->getComponent<AudioListener>();
        cameraEnabledTemp.push_back(cam->isEnabled());
        audiolistenerEnabledTemp.push_back(listener ? listener->isEnabled() : false);
        cam->setEnabled(false);
        if (listener) listener->setEnabled(false);
    }
    cameraTemp = true;
}

// Matches states by index, which relies on gatherCameras() giving the same order as in
// CameraActive(). cameraTemp is cleared before the size check, so frame() stops switching cameras
// off whatever that check finds.
void AS_ActionCamera::CameraRestore() {
    if (!cameraTemp) return;
    cameraTemp = false;
    cams = gatherCameras();
    // A changed set of cameras cannot be matched up with what was remembered.
    if (cams.empty() || cameraEnabledTemp.empty() || cams.size() != cameraEnabledTemp.size()) return;
    for (size_t i = 0; i < cams.size(); ++i) {
        Camera* cam = cams[i].get();
        cam->setEnabled(cameraEnabledTemp[i]);
        if (AudioListener* listener = cam->getComponent<AudioListener>())
            listener->setEnabled(i < audiolistenerEnabledTemp.size() && audiolistenerEnabledTemp[i]);
    }
}

// Leaves the timers and timeScaleTarget alone, so slow motion runs to its own deadline unless the
// caller resets the target, as OnBulletDestroy() does.
void AS_ActionCamera::ClearTarget() {
    Follow = InAction = Detected = HitTarget = false;
    target_ = targetThing_ = framedPart_ = framedThing_ = nullptr;
    framing_ = blast_ = {};
    LengthOffset = 0;
    ObjectFollowing = nullptr;
    ObjectLookAtRoot = nullptr;
    ObjectLookAt = nullptr;
    LookAtOffset = Vec3(0);
    CameraRestore();
}

void AS_ActionCamera::reflect(TypeBuilder<AS_ActionCamera>& t) {
    t.field("ActionPresets", &AS_ActionCamera::ActionPresets)
        .field("PresetIndex", &AS_ActionCamera::PresetIndex)
        .field("ObjectLookAt", &AS_ActionCamera::ObjectLookAt)
        .field("ObjectFollowing", &AS_ActionCamera::ObjectFollowing)
        .field("ObjectLookAtRoot", &AS_ActionCamera::ObjectLookAtRoot)
        .field("Follow", &AS_ActionCamera::Follow)
        .field("InAction", &AS_ActionCamera::InAction)
        .field("Detected", &AS_ActionCamera::Detected)
        .field("HitTarget", &AS_ActionCamera::HitTarget)
        .field("TimeDuration", &AS_ActionCamera::TimeDuration)
        .field("SlowTimeDuration", &AS_ActionCamera::SlowTimeDuration)
        .field("TimeChangeSpeed", &AS_ActionCamera::TimeChangeSpeed)
        .field("timeScaleTarget", &AS_ActionCamera::timeScaleTarget)
        .field("timeTemp", &AS_ActionCamera::timeTemp)
        .field("slowtimeTemp", &AS_ActionCamera::slowtimeTemp)
        .field("Length", &AS_ActionCamera::Length)
        .field("LengthOffset", &AS_ActionCamera::LengthOffset)
        .field("Damping", &AS_ActionCamera::Damping)
        .field("IgnoreCameraLayer", &AS_ActionCamera::IgnoreCameraLayer)
        .field("CameraOffset", &AS_ActionCamera::CameraOffset)
        .field("cameraPosition", &AS_ActionCamera::cameraPosition)
        .field("lookAtPosition", &AS_ActionCamera::lookAtPosition)
        .field("LookAtOffset", &AS_ActionCamera::LookAtOffset)
        .field("cams", &AS_ActionCamera::cams)
        .field("cameraEnabledTemp", &AS_ActionCamera::cameraEnabledTemp)
        .field("audiolistenerEnabledTemp", &AS_ActionCamera::audiolistenerEnabledTemp)
        .field("cameraTemp", &AS_ActionCamera::cameraTemp)
        .staticField("initialFixedTimeStep", &AS_ActionCamera::initialFixedTimeStep)
        .method("GetPresets", &AS_ActionCamera::GetPresets)
        .method("ActionBullet", &AS_ActionCamera::ActionBullet)
        .method("Slowmotion", &AS_ActionCamera::Slowmotion)
        .method("SlowmotionNow", &AS_ActionCamera::SlowmotionNow)
        .method("TimeSet", &AS_ActionCamera::TimeSet)
        .method("TimeSetNow", &AS_ActionCamera::TimeSetNow)
        .method("SetLookAtPosition", &AS_ActionCamera::SetLookAtPosition)
        .method("SetPosition", &AS_ActionCamera::SetPosition)
        .method("setTarget", &AS_ActionCamera::setTarget)
        .method("CameraActive", &AS_ActionCamera::CameraActive)
        .method("CameraRestore", &AS_ActionCamera::CameraRestore)
        .method("ClearTarget", &AS_ActionCamera::ClearTarget)
        .method("watchBlast", &AS_ActionCamera::watchBlast)
        .staticMethod("Direction", &AS_ActionCamera::Direction);
}

}  // namespace game
