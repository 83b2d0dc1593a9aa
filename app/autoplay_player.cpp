#include "app/autoplay_player.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/assets/template.h"
#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/registry/type_registry.h"
#include "engine/ui/button.h"
#include "game/ballistics/as_bullet.h"
#include "game/ballistics/hit_normal.h"
#include "game/ballistics/status.h"
#include "game/ballistics/vital_part.h"
#include "game/play/dialog_script.h"
#include "game/play/game_play_manager.h"
#include "game/play/level_manager.h"
#include "game/play/level_outcome.h"
#include "game/replay/attempt_recorder.h"
#include "game/shooting/fire_controls.h"
#include "game/shooting/fps_controller.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_handdle.h"
#include "game/state/game_constants.h"
#include "game/world/enemy_check_points.h"
#include "game/world/explosion.h"
#include "game/world/rests_on.h"

namespace app {

using namespace engine;

namespace {

// Game seconds after the level starts before the bot moves (the rifle rises into place).
constexpr double kSettleSeconds = 1.0;
// Game seconds the objective box may take to go away once sent.
constexpr double kObjectiveSeconds = 5.0;
// Game seconds the bot waits for a target to come into sight before it spends its bullets away.
constexpr double kNoTargetPatience = 3.0;
// While it waits, it looks again this often (game seconds).
constexpr double kLookAgain = 0.1;
// Game seconds the bot waits, steadied, for the sway to bring its line back through everything it
// planned the shot to pass (the men behind its target) before it settles for what the line holds.
constexpr double kLineUpPatience = 2.0;
// Simulated seconds after which a level that has not ended is given up.
constexpr double kGiveUpSeconds = 900;
// The breath counts as held, and the scope as settled, this close to their targets.
constexpr float kBreathHeld = 0.05f;
constexpr float kFovSettled = 0.5f;
// Receivers this close behind the one struck first share its trailing-ray pass even at the
// shortest pass, so they score with it.
constexpr float kPassMates = 1.0f;
// Slower than this (metres a second) a target counts as standing still.
constexpr float kStill = 0.05f;
// A line with an innocent this far behind its target is never taken: a pass at full speed
// reaches that far.
constexpr float kInnocentReach = 25.0f;
// The launch path is tested in straight pieces of this many seconds of flight.
constexpr float kPieceSeconds = 0.01f;
// A scope step shows at least this many metres above and below the target.
constexpr float kScopeHalfField = 4.0f;
constexpr float kAwayPitch = 45.0f;
const char* const kInnocentTag = "hit_body";

// --- The bullet's launch path --------------------------------------------------------------

struct BulletLaunch {
    float speed = 0;
    Vec3 gravity{0};
    float horizon = 0;  // seconds of flight looked along
};

struct PathCrossing {
    float distance = 0;  // along the path
    Collider* collider = nullptr;
    SceneObject* struck = nullptr;  // the hit record's object
};

// The launch the rifle gives its bullets: the template's speed and detection reach, and gravity
// when its body falls.
bool launchOf(const game::Gun& gun, Scene& scene, BulletLaunch& out) {
    const Template* tmpl = gun.Bullets.get();
    const SceneObject* proto = tmpl ? tmpl->prototype() : nullptr;
    const game::AS_Bullet* bullet = proto ? proto->getComponent<game::AS_Bullet>() : nullptr;
    if (!bullet || bullet->ForceShoot <= 0) return false;
    out.speed = bullet->ForceShoot;
    const RigidBody* body = proto->getComponent<RigidBody>();
    out.gravity = body && body->useGravity() ? PhysicsWorld::of(scene).gravity() : Vec3(0);
    out.horizon = std::max(bullet->DetectorLength, 1.0f) / out.speed;
    return true;
}

Vec3 pathPoint(const Vec3& start, const Vec3& velocity, const Vec3& gravity, float t) {
    return start + velocity * t + 0.5f * gravity * t * t;
}

struct LaunchAim {
    Vec3 direction{0};
    Vec3 meets{0};  // where the path meets the target
};

// The direction to launch in from `start` so that the path meets a point at `target` moving
// with `velocity`: the flight time and the aim above the point found together.
LaunchAim launchTowards(const BulletLaunch& launch, const Vec3& start, const Vec3& target,
                        const Vec3& velocity) {
    float t = glm::length(target - start) / launch.speed;
    Vec3 d = target - start;
    for (int i = 0; i < 4; ++i) {
        d = target + velocity * t - start - 0.5f * launch.gravity * t * t;
        t = glm::length(d) / launch.speed;
    }
    return {normalizedOrZero(d), target + velocity * t};
}

game::Hit_Normal* receiverOn(const SceneObject& o) {
    return o.getComponent<game::Hit_Normal>();
}

bool isInnocent(const PathCrossing& c) {
    return (c.struck && c.struck->tag() == kInnocentTag) || c.collider->object().tag() == kInnocentTag;
}

// The colliders the path launched along `direction` crosses, nearest first, from the first one
// up to `beyond` metres past it.
std::vector<PathCrossing> pathCrossings(PhysicsWorld& world, const BulletLaunch& launch, const Vec3& start,
                                        const Vec3& direction, float beyond) {
    std::vector<PathCrossing> out;
    const Vec3 velocity = direction * launch.speed;
    float along = 0;
    for (float t = 0; t < launch.horizon; t += kPieceSeconds) {
        Vec3 a = pathPoint(start, velocity, launch.gravity, t);
        Vec3 b = pathPoint(start, velocity, launch.gravity, t + kPieceSeconds);
        float length = glm::length(b - a);
        std::vector<PathCrossing> piece;
        for (const RaycastHit& hit : world.raycastAll(a, b - a, length)) {
            if (!hit.collider) continue;
            bool seen = false;
            for (const PathCrossing& c : out) seen = seen || c.collider == hit.collider;
            if (!seen) piece.push_back({along + hit.distance, hit.collider, hit.object});
        }
        std::sort(piece.begin(), piece.end(),
                  [](const PathCrossing& x, const PathCrossing& y) { return x.distance < y.distance; });
        out.insert(out.end(), piece.begin(), piece.end());
        along += length;
        if (!out.empty() && along > out.front().distance + beyond) break;
    }
    return out;
}

// How far out a shot meets a moving target; -1 for one that stands still.
float meetsAt(const Vec3& start, const LaunchAim& aim, const Vec3& velocity) {
    return glm::length(velocity) > kStill ? glm::length(aim.meets - start) : -1.0f;
}

// What a shot along `path` scores at `target`: the target must be what it strikes first (for a
// moving target, which the path meets `meets` metres out, nothing else may come before), with no
// innocent anywhere in the pass; receivers right by the struck point score with it.
std::optional<float> shotValue(const std::vector<PathCrossing>& path, const SceneObject& target, float meets,
                               std::vector<const game::Hit_Normal*>* scored = nullptr) {
    for (const PathCrossing& c : path)
        if (isInnocent(c)) return std::nullopt;
    float struck = meets;
    if (meets < 0) {
        if (path.empty() || &path.front().collider->object() != &target) return std::nullopt;
        struck = path.front().distance;
    } else {
        for (const PathCrossing& c : path)
            if (c.distance < meets - kPassMates && &c.collider->object() != &target) return std::nullopt;
    }
    const game::Hit_Normal* own = receiverOn(target);
    if (!own) return std::nullopt;
    std::vector<const game::Hit_Normal*> counted{own};
    float value = static_cast<float>(own->num);
    for (const PathCrossing& c : path) {
        const game::Hit_Normal* r = receiverOn(c.collider->object());
        if (!r || std::abs(c.distance - struck) > kPassMates) continue;
        if (std::find(counted.begin(), counted.end(), r) != counted.end()) continue;
        counted.push_back(r);
        value += static_cast<float>(r->num);
    }
    if (scored) *scored = counted;
    return value;
}

// Whether `o` (or what it belongs to) stands on `support`, directly or on something that does.
bool standsOn(const SceneObject& o, const SceneObject& support, int depth = 0) {
    if (depth > 8) return false;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (const auto* rests = t->object().getComponent<game::RestsOn>())
            for (const Ref<SceneObject>& ref : rests->on)
                if (const SceneObject* below = ref.get())
                    if (below == &support || standsOn(*below, support, depth + 1)) return true;
    return false;
}

// Whether breaking `broken` takes `other` with it: the man whose head it is dies, what stands on
// it falls.
bool forfeits(const game::Hit_Normal& broken, const game::Hit_Normal& other) {
    const SceneObject& b = broken.object();
    if (b.getComponent<game::VitalPart>())
        for (const Transform* t = b.transform().parent(); t; t = t->parent())
            if (t->object().getComponent<game::Status>()) return other.object().transform().isChildOf(*t);
    return standsOn(other.object(), b);
}

// Points worth aiming at on a collider, in its object's space: its middle first, then towards
// its sides, so a target half behind cover can still be shot.
std::vector<Vec3> aimPoints(const Collider& c) {
    const Vec3 m = c.center();
    Vec3 reach(0);
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c))
        reach = box->size() * 0.3f;
    else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c))
        reach = Vec3(sphere->radius() * 0.5f);
    else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        reach = Vec3(capsule->radius() * 0.5f);
        reach[std::clamp(capsule->direction(), 0, 2)] = capsule->height() * 0.3f;
    }
    std::vector<Vec3> points{m};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            if (reach[axis] <= 0) continue;
            Vec3 p = m;
            p[axis] += sign * reach[axis];
            points.push_back(p);
        }
    return points;
}

}  // namespace

void AutoplaySettings::registerType() {
    Registry::instance().addStatic<AutoplaySettings>(
        "Autoplay", [](Game&) { return nullptr; },
        [](TypeBuilder<AutoplaySettings>& t) { t.staticField("aimAway", &AutoplaySettings::aimAway); });
}

struct AutoplayPlayer::Plan {
    Ref<game::Hit_Normal> receiver;  // none: a shot aimed away from every target
    Ref<Collider> collider;
    Vec3 localPoint{0};
    Vec3 awayDirection{0};
    bool urgent = false;
    float value = 0;
    float distance = 0;
    std::string name;
};

// Where a receiver's object was last seen, for the lead on a moving target, and whether it has
// fallen apart: its pieces held in place when first seen and none is held any more.
struct AutoplayPlayer::Track {
    Ref<SceneObject> object;
    Vec3 position{0};
    double time = 0;
    Vec3 velocity{0};
    std::vector<Ref<RigidBody>> pieces;  // the bodies under it when first seen
    bool heldPieces = false;
    bool broken = false;

    bool held() const {
        for (const Ref<RigidBody>& piece : pieces)
            if (piece && piece->object().activeInHierarchy() && piece->isKinematic()) return true;
        return false;
    }
};

AutoplayPlayer::Rig AutoplayPlayer::rig() const {
    Rig r;
    game::FPSController* view = view_.get();
    // The rig counts while its object is active, as a player sees it.
    if (!view || !view->object().activeInHierarchy()) return r;
    r.view = view;
    r.camera = view->FPSCamera.get();
    r.guns = guns_.get();
    r.fire = fire_.get();
    r.gun = r.guns ? r.guns->CurrentGun.get() : nullptr;
    return r;
}

bool AutoplayPlayer::findReceivers() {
    std::vector<Ref<game::Hit_Normal>> found;
    // Inactive ones too: a target may come into play later in the level.
    for (game::Hit_Normal* c : group_->getComponentsInChildren<game::Hit_Normal>(true)) found.emplace_back(c);
    if (found == receivers_) return false;
    receivers_ = std::move(found);
    return true;
}

// The receivers of the armed level that score, innocents left out.
std::vector<game::Hit_Normal*> AutoplayPlayer::scoringReceivers() const {
    std::vector<game::Hit_Normal*> out;
    for (const Ref<game::Hit_Normal>& ref : receivers_) {
        game::Hit_Normal* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || c->num <= 0) continue;
        const SceneObject& o = c->object();
        bool innocent = o.tag() == kInnocentTag;
        for (const Collider* col : o.getComponents<Collider>())
            if (const RigidBody* body = col->attachedRigidbody())
                innocent = innocent || body->object().tag() == kInnocentTag;
        if (!innocent) out.push_back(c);
    }
    return out;
}

AutoplayPlayer::AutoplayPlayer(Game& game, int level)
    : game_(game),
      level_(level),
      startPlayTime_(game.clock().playTime()),
      startRealTime_(game.clock().realTime()) {
    result_.level = level;
    if (game::GameConstants::isTabledLevel(level)) {
        result_.thresholds[0] = game::GameConstants::oneStar[static_cast<size_t>(level - 1)];
        result_.thresholds[1] = game::GameConstants::twoStar[static_cast<size_t>(level - 1)];
        result_.thresholds[2] = game::GameConstants::threeStar[static_cast<size_t>(level - 1)];
    }
}

AutoplayPlayer::~AutoplayPlayer() {
    breathe(false);
}

bool AutoplayPlayer::findLevel() {
    Scene& scene = game_.scene();
    game::GamePlayManager* gpm = scene.findObjectOfType<game::GamePlayManager>(true);
    game::LevelManager* lm = gpm ? gpm->lm.get() : nullptr;
    if (!gpm || !lm) {
        finish(std::string("the gameplay scene has no ") + (gpm ? "LevelManager" : "GamePlayManager"));
        return false;
    }
    supervisor_ = gpm;
    levelTable_ = lm;
    const auto& groups = lm->levels;
    SceneObject* group =
        level_ <= static_cast<int>(groups.size()) ? groups[static_cast<size_t>(level_ - 1)].get() : nullptr;
    if (!group || !group->activeInHierarchy()) {
        finish("not in the gameplay scene");
        return false;
    }
    group_ = group;
    result_.bullets = lm->bulletPerLevel;
    // What the bot looks at is found here, once: walking the scene for it every frame cost more
    // than the frames the bot played.
    std::vector<game::FPSController*> views = scene.findObjectsOfType<game::FPSController>();
    if (views.size() == 1) {
        view_ = views[0];
        guns_ = views[0]->object().getComponent<game::GunHanddle>();
        fire_ = views[0]->object().getComponent<game::FireControls>();
    }
    if (!rig().complete()) {
        finish("the gameplay scene has no player rig with a rifle");
        return false;
    }
    findReceivers();
    for (const game::EnemyCheckPoints* point : group->getComponentsInChildren<game::EnemyCheckPoints>(true))
        chase_ = chase_ || point->object().tag() == "enemyFinish";
    for (game::DialogScript* box : scene.findObjectsOfType<game::DialogScript>(true))
        objectives_.emplace_back(box);
    return true;
}

void AutoplayPlayer::finish(std::string ended) {
    breathe(false);
    result_.score = game::GameConstants::score;
    result_.gameSeconds = game_.clock().playTime() - startPlayTime_;
    result_.ended = std::move(ended);
    finished_ = true;
}

void AutoplayPlayer::finishWithOutcome() {
    result_.played = true;
    if (phase_ == Phase::Awaiting)
        result_.shots.back().points = game::GameConstants::score - scoreBeforeShot_;
    result_.completed = game::GameConstants::isLevelComplete;
    const game::GamePlayManager& gpm = *supervisor_.get();
    result_.stars = game::levelStars(gpm);
    std::string ended = game::levelEndCause(gpm, log_);
    if (gaveUpLooking_) ended += ", once no target was in sight";
    finish(ended);
}

void AutoplayPlayer::breathe(bool hold) {
    if (hold == breathHeld_) return;
    Input& in = Input::of(game_);
    if (hold)
        in.pressButton("Cancel");
    else
        in.releaseButton("Cancel");
    breathHeld_ = hold;
}

void AutoplayPlayer::update() {
    if (finished_) return;
    if (phase_ == Phase::Starting && !group_ && !findLevel()) return;
    game::GamePlayManager* gpm = supervisor_.get();
    if (!gpm || !group_) return finish("the level's objects went away");
    if (gpm->adCheck) return finishWithOutcome();
    if (game_.clock().realTime() - startRealTime_ > kGiveUpSeconds) {
        result_.played = true;  // but not to an end: it counts as failed
        return finish("given up: no end after " + std::to_string(static_cast<int>(kGiveUpSeconds)) + " s");
    }
    track();
    watchForBlast();
    if (gpm->oneTimeCheck && phase_ != Phase::Awaiting) {
        // Decided: the rest of the level runs out by itself.
        breathe(false);
        phase_ = Phase::Decided;
    }
    switch (phase_) {
        case Phase::Starting:
            if (game_.clock().playTime() - startPlayTime_ < kSettleSeconds || dismissObjective()) return;
            if (picture_) picture_(Picture::FiringPoint);
            phase_ = Phase::Choosing;
            return;
        case Phase::Choosing: {
            double now = game_.clock().playTime();
            if (!rifleReady() || !settled() || now < lookAgainAt_) return;
            auto plan = std::make_unique<Plan>();
            bool found = !AutoplaySettings::aimAway && choose(*plan);
            // A target that came into the level since it was looked over.
            if (!found && !AutoplaySettings::aimAway && findReceivers()) found = choose(*plan);
            if (!found) {
                lookAgainAt_ = now + kLookAgain;
                if (!AutoplaySettings::aimAway) {
                    if (noTargetSince_ < 0) noTargetSince_ = now;
                    if (now - noTargetSince_ < kNoTargetPatience) return;
                }
                if (!aimAway(*plan)) return;
                gaveUpLooking_ = !AutoplaySettings::aimAway;
            }
            noTargetSince_ = -1;
            plan_ = std::move(plan);
            Rig rig = this->rig();
            if (!rig.gun->Zooming) game::act(game_, game::ReplayAction::zoom());
            breathe(true);
            phase_ = Phase::Steadying;
            steadyingSince_ = now;
            return;
        }
        case Phase::Steadying:
            return steady();
        case Phase::Awaiting:
            return await();
        case Phase::Decided:
            return;
    }
}

// The objective box is read and sent away with its own button, as a player does; true while it is
// still up (it shrinks away over a moment).
bool AutoplayPlayer::dismissObjective() {
    if (game_.clock().playTime() - startPlayTime_ > kSettleSeconds + kObjectiveSeconds) return false;
    bool up = false;
    for (const Ref<game::DialogScript>& ref : objectives_) {
        game::DialogScript* box = ref.get();
        if (!box || !box->object().activeInHierarchy()) continue;
        up = true;
        if (objectiveDismissed_) continue;
        for (Button* button : box->object().getComponentsInChildren<Button>())
            if (game::act(game_, game::ReplayAction::onButton(game::ReplayAction::Kind::Tap, *button))) {
                objectiveDismissed_ = true;
                break;
            }
    }
    return up;
}

void AutoplayPlayer::track() {
    double now = game_.clock().playTime();
    for (game::Hit_Normal* r : scoringReceivers()) {
        SceneObject& o = r->object();
        Vec3 p = o.transform().position();
        auto it = std::find_if(tracks_.begin(), tracks_.end(),
                               [&](const Track& t) { return t.object.get() == &o; });
        if (it == tracks_.end()) {
            Track t;
            t.object = &o;
            t.position = p;
            t.time = now;
            for (RigidBody* piece : o.getComponentsInChildren<RigidBody>())
                if (&piece->object() != &o) t.pieces.emplace_back(piece);
            t.heldPieces = t.held();
            tracks_.push_back(std::move(t));
            continue;
        }
        const bool held = it->held();
        if (now > it->time) it->velocity = (p - it->position) / static_cast<float>(now - it->time);
        it->position = p;
        it->time = now;
        it->broken = it->broken || (it->heldPieces && !held);
    }
    std::erase_if(tracks_, [](const Track& t) { return !t.object; });
}

bool AutoplayPlayer::rifleReady() const {
    Rig rig = this->rig();
    if (!rig.complete()) return false;
    const game::Gun& g = *rig.gun;
    return g.Active && g.gunState == game::Gun::kReady && g.AmmoIn >= 1 &&
           game_.clock().playTime() > g.timefire + g.FireRate;
}

// Nothing of the last shot is still under way: no bullet flies, the view is the player's again
// and time runs at its normal pace.
bool AutoplayPlayer::settled() const {
    Rig r = rig();
    for (const Ref<game::AS_Bullet>& bullet : bullets_)
        if (bullet && bullet->object().activeInHierarchy()) return false;
    return r.complete() && r.camera->isActiveAndEnabled() && game_.clock().scale() > 0.99f;
}

bool AutoplayPlayer::choose(Plan& plan) {
    Scene& scene = game_.scene();
    Rig rig = this->rig();
    BulletLaunch launch;
    if (!rig.complete() || !launchOf(*rig.gun, scene, launch)) return false;
    PhysicsWorld& world = PhysicsWorld::of(scene);
    const Vec3 eye = rig.camera->transform().position();
    const float near = rig.camera->nearClipPlane;
    // The best shot at each receiver that can be shot now.
    struct Candidate {
        Plan plan;
        std::vector<const game::Hit_Normal*> scored;
    };
    std::vector<Candidate> candidates;
    for (game::Hit_Normal* receiver : scoringReceivers()) {
        SceneObject& o = receiver->object();
        Vec3 velocity(0);
        bool broken = false;
        for (const Track& t : tracks_)
            if (t.object.get() == &o) {
                velocity = t.velocity;
                broken = t.broken;
            }
        // A player lets a target that falls apart go: it is gone in a moment.
        if (broken || o.isPendingDestroy()) continue;
        for (Collider* collider : o.getComponents<Collider>()) {
            if (!collider->isInWorld() || collider->isTrigger()) continue;
            for (const Vec3& local : aimPoints(*collider)) {
                Vec3 point = o.transform().transformPoint(local);
                float distance = glm::length(point - eye);
                if (distance < near * 2) continue;
                // In plain sight from the firing point...
                RaycastHit seen;
                if (!world.raycast(eye, point - eye, distance + 0.5f, seen) || !seen.collider ||
                    &seen.collider->object() != &o)
                    continue;
                // ...and on the bullet's path, with no innocent in the pass.
                Vec3 start = eye + (point - eye) / distance * near;
                LaunchAim aim = launchTowards(launch, start, point, velocity);
                std::vector<PathCrossing> path =
                    pathCrossings(world, launch, start, aim.direction, kInnocentReach);
                std::vector<const game::Hit_Normal*> scored;
                std::optional<float> worth = shotValue(path, o, meetsAt(start, aim, velocity), &scored);
                if (!worth) continue;
                Candidate c;
                c.plan.receiver = receiver;
                c.plan.collider = collider;
                c.plan.localPoint = local;
                c.plan.value = *worth;
                c.plan.distance = distance;
                c.plan.name = o.path();
                // Where enemies run for a finish, the runners go first: the level is lost when they get
                // there.
                c.plan.urgent = chase_ && glm::length(velocity) > kStill;
                c.scored = std::move(scored);
                auto same = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& x) {
                    return x.plan.receiver.get() == receiver;
                });
                if (same == candidates.end())
                    candidates.push_back(std::move(c));
                else if (c.plan.value > same->plan.value ||
                         (c.plan.value == same->plan.value && c.plan.distance < same->plan.distance))
                    *same = std::move(c);
                break;  // the first point of a collider that can be shot stands for it
            }
        }
    }
    if (candidates.empty()) return false;
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.plan.urgent != b.plan.urgent) return a.plan.urgent > b.plan.urgent;
        if (a.plan.value != b.plan.value) return a.plan.value > b.plan.value;
        return a.plan.distance < b.plan.distance;
    });
    // A shot that kills a man (his head) or brings down what stands on the part it breaks takes
    // those points with it, or leaves them lying out of sight: while the bullets left would be
    // spent on them anyway, they come first.
    const int left = levelTable_ ? levelTable_->bulletPerLevel - static_cast<int>(result_.shots.size()) : 1;
    const size_t reach = static_cast<size_t>(std::max(left, 1));
    auto takesAway = [&](const Candidate& c, const game::Hit_Normal* other) {
        for (const game::Hit_Normal* r : c.scored) {
            if (r == other || !r->breaksAtNextHit()) continue;
            if (forfeits(*r, *other)) return true;
        }
        return false;
    };
    size_t chosen = 0;
    for (size_t i = 0; i < candidates.size() && i < reach; ++i) {
        bool waits = false;
        for (size_t j = 0; j < candidates.size() && j < reach && !waits; ++j)
            waits = j != i && (candidates[j].plan.urgent || !candidates[i].plan.urgent) &&
                    takesAway(candidates[i], candidates[j].plan.receiver.get());
        if (!waits) {
            chosen = i;
            break;
        }
    }
    plan = candidates[chosen].plan;
    return true;
}

// A direction with no target on the path: away from the level's targets, up into the sky.
bool AutoplayPlayer::aimAway(Plan& plan) {
    Scene& scene = game_.scene();
    Rig rig = this->rig();
    BulletLaunch launch;
    if (!rig.complete() || !launchOf(*rig.gun, scene, launch)) return false;
    const Vec3 eye = rig.camera->transform().position();
    Vec3 towards(0);
    for (Component* r : scoringReceivers())
        towards += normalizedOrZero(r->object().transform().position() - eye);
    towards.y = 0;
    float yaw = glm::length(towards) > 1e-3f ? glm::degrees(std::atan2(-towards.x, -towards.z)) : 0.0f;
    PhysicsWorld& world = PhysicsWorld::of(scene);
    for (float pitch : {kAwayPitch, rig.view->maximumY})
        for (int turn = 0; turn < 8; ++turn) {
            Quat q =
                angleAxis(yaw + 45.0f * static_cast<float>(turn), axis::up) * angleAxis(pitch, axis::left);
            Vec3 dir = q * axis::forward;
            bool clear = true;
            for (const PathCrossing& c : pathCrossings(world, launch, eye, dir, 0))
                clear = clear && !receiverOn(c.collider->object()) && !isInnocent(c);
            if (!clear) continue;
            plan.awayDirection = dir;
            plan.name.clear();
            return true;
        }
    return false;
}

// The launch direction for the plan from where the rifle fires now, and how far out it meets a
// moving target (-1 for one standing still); false when the target is gone.
bool AutoplayPlayer::aimAt(const Plan& plan, Vec3& direction, float& meets) const {
    meets = -1;
    if (!plan.receiver) {
        direction = plan.awayDirection;
        return true;
    }
    Collider* collider = plan.collider.get();
    if (!collider || !plan.receiver->isActiveAndEnabled()) return false;
    Scene& scene = game_.scene();
    Rig rig = this->rig();
    BulletLaunch launch;
    if (!rig.complete() || !launchOf(*rig.gun, scene, launch)) return false;
    SceneObject& o = collider->object();
    Vec3 velocity(0);
    for (const Track& t : tracks_)
        if (t.object.get() == &o) velocity = t.velocity;
    Vec3 start = rig.camera->viewportToWorldPoint(Vec2(0, 0), rig.camera->nearClipPlane);
    LaunchAim aim = launchTowards(launch, start, o.transform().transformPoint(plan.localPoint), velocity);
    direction = aim.direction;
    meets = meetsAt(start, aim, velocity);
    return glm::length(direction) > 0;
}

void AutoplayPlayer::steady() {
    Rig rig = this->rig();
    Vec3 dir;
    float meets;
    if (!rig.complete() || !aimAt(*plan_, dir, meets)) {
        phase_ = Phase::Choosing;
        return;
    }
    // The scope step that still shows the target with some ground around it.
    const std::vector<float>& steps = rig.gun->ZoomFOVLists;
    int want = rig.gun->IndexZoom;
    if (!steps.empty()) {
        float needed =
            plan_->receiver ? 2 * glm::degrees(std::atan2(kScopeHalfField, plan_->distance)) : 180.0f;
        auto fov = [&](int i) { return steps[static_cast<size_t>(i)]; };
        int widest = 0;
        want = -1;
        for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
            if (fov(i) > fov(widest)) widest = i;
            if (fov(i) >= needed && (want < 0 || fov(i) < fov(want))) want = i;
        }
        if (want < 0) want = widest;
    }
    if (want != rig.gun->IndexZoom) {
        game::act(game_, game::ReplayAction::zoomStep(want > rig.gun->IndexZoom ? 1 : -1));
        return;
    }
    if (!rig.gun->Zooming) game::act(game_, game::ReplayAction::zoom());
    bool scoped =
        steps.empty() || std::abs(rig.camera->fieldOfView - steps[static_cast<size_t>(want)]) < kFovSettled;
    if (!scoped || rig.view->breathHolderVal > kBreathHeld || !rifleReady()) return;

    // The camera sits off the pivot it turns about, so a second turn takes out what the first moved it.
    for (int round = 0; round < 2; ++round) {
        const Vec3 eye = rig.camera->transform().position();
        game::act(game_, game::ReplayAction::aim(eye + dir * 1000.0f));
        if (!aimAt(*plan_, dir, meets)) {
            phase_ = Phase::Choosing;
            return;
        }
    }
    if (plan_->receiver) {
        // The shot must leave on the planned line from where the rifle fires now.
        Scene& scene = game_.scene();
        BulletLaunch launch;
        launchOf(*rig.gun, scene, launch);
        Vec3 start = rig.camera->viewportToWorldPoint(Vec2(0, 0), rig.camera->nearClipPlane);
        std::vector<PathCrossing> path = pathCrossings(PhysicsWorld::of(scene), launch, start,
                                                       rig.camera->transform().forward(), kInnocentReach);
        const std::optional<float> worth = shotValue(path, plan_->collider->object(), meets);
        if (!worth) {
            phase_ = Phase::Choosing;
            return;
        }
        if (*worth < plan_->value && game_.clock().playTime() - steadyingSince_ < kLineUpPatience) return;
        if (picture_ && !scopePictureTaken_) {
            scopePictureTaken_ = true;
            picture_(Picture::Scope);
            return;  // fired after the frame the picture shows
        }
    }
    fire();
}

void AutoplayPlayer::fire() {
    Rig rig = this->rig();
    float before = rig.gun->timefire;
    scoreBeforeShot_ = game::GameConstants::score;
    game::act(game_, game::ReplayAction::shoot());
    if (rig.gun->timefire == before) return;  // the rifle was not ready after all
    // The shot's bullets are made as it fires; the bot waits for them to be gone.
    bullets_.clear();
    for (game::AS_Bullet* bullet : game_.scene().findObjectsOfType<game::AS_Bullet>())
        bullets_.emplace_back(bullet);
    result_.shots.push_back({plan_->name, 0});
    breathe(false);
    phase_ = Phase::Awaiting;
}

void AutoplayPlayer::watchForBlast() {
    // Long enough for the fireball to swell and the smoke to start rolling.
    constexpr double kBlastPictureAfter = 0.7;
    if (!picture_ || blastSeenAt_ == -2) return;
    const double now = game_.clock().playTime();
    if (blastSeenAt_ < 0) {
        if (game_.scene().findObjectOfType<game::Explosion>()) blastSeenAt_ = now;
    } else if (now - blastSeenAt_ >= kBlastPictureAfter) {
        picture_(Picture::Blast);
        blastSeenAt_ = -2;
    }
}

void AutoplayPlayer::await() {
    if (!settled() || !rifleReady()) return;
    result_.shots.back().points = game::GameConstants::score - scoreBeforeShot_;
    phase_ = Phase::Choosing;
}

}  // namespace app
