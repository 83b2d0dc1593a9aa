/*
 * Turns a bullet's hit into score, a pop of the shot's total and the struck object's reaction.
 * OnHit wraps react and compares broken_ before and after it, so that a VitalPart on the object
 * hears of its loss once. react first scores, unless the level has ended, then deals with a struck
 * innocent, and last picks the break, blast or animation from the level and the object's tag.
 * Pieces are let go in releaseChildren, the one place that sets broken_.
 */
#include "game/ballistics/hit_normal.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/kit/path_follower.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/label.h"
#include "game/ballistics/as_bullet.h"
#include "game/ballistics/vital_part.h"
#include "game/play/game_play_manager.h"
#include "game/play/level_manager.h"
#include "game/play/score_pop.h"
#include "game/state/game_constants.h"
#include "game/world/grenade.h"

namespace game {

using namespace engine;

namespace {

// Levels whose props break or blow up at the first hit.
bool explosiveLevel(int level) {
    switch (level) {
        case 21:
        case 30:
        case 31:
        case 32:
        case 33:
        case 36:
        case 39:
            return true;
        default:
            return false;
    }
}

// A null object is accepted, so callers can pass OBJ.get() or a list entry unchecked.
void trigger(SceneObject* o, const std::string& name) {
    if (!o) return;
    if (auto* anim = o->getComponentInChildren<Animator>(true)) anim->setTrigger(name);
}

}  // namespace

// Replaces whatever gpm held, and leaves it null in a scene without a manager, which the methods
// below allow for.
void Hit_Normal::started() {
    if (Scene* s = scene()) gpm = s->findObjectOfType<GamePlayManager>();
}

void Hit_Normal::releaseChildren() {
    broken_ = true;
    // One body is freed per direct child: a child with two bodies below it keeps the second as it
    // was.
    for (Transform* child : transform().children()) {
        if (auto* body = child->object().getComponentInChildren<RigidBody>(true)) body->setKinematic(false);
        Log::info("loop");
    }
}

void Hit_Normal::breakApart(float after) {
    Log::info("1hit: " + object().name());
    releaseChildren();
    destroy(object(), after);
}

// Mirrors the branches of react without changing anything, so a change to one must be made in
// both. On level 4 the first hit sets oneTimeCheck and the second breaks the object; on the
// explosive levels a set oneTimeCheck rules breaking out.
bool Hit_Normal::breaksAtNextHit() const {
    const GamePlayManager* manager = gpm.get();
    const int level = manager ? manager->playedLevel() : GameConstants::activeLevel;
    if (explosiveLevel(level))
        return !oneTimeCheck && (object().compareTag("broken") || object().compareTag("breakable"));
    if (level == 4) return oneTimeCheck;
    return object().compareTag("breakable");
}

void Hit_Normal::OnHit(const RaycastHit& hit, AS_Bullet& bullet) {
    // Taken before react, so only the hit that breaks the object reports the loss; a later hit
    // during the delay before removal finds it already true.
    const bool wasBroken = broken_;
    react(hit, bullet);
    // A character whose head this was does not go on standing.
    if (broken_ && !wasBroken)
        if (auto* vital = getComponent<VitalPart>())
            vital->lost(bullet.transform().forward() * static_cast<float>(bullet.HitForce));
}

void Hit_Normal::react(const RaycastHit& hit, AS_Bullet& bullet) {
    bullet.HitCountMax = 100;
    AddAudio(hit.point);
    GamePlayManager* manager = gpm.get();
    // A stray hit after the level has ended (a second bullet still flying, a body falling on a
    // target) scores nothing; the objects still react as the level that was played has them.
    const bool ended = manager && manager->adCheck;
    if (!ended) {
        // A zero or negative num still goes into the score, but tallies neither Head nor Target
        // below.
        GameConstants::score = saturatingAdd(GameConstants::score, num);
        bullet.PointsScored = saturatingAdd(bullet.PointsScored, num);
        if (hit.object && hit.object->compareTag("hit_body"))
            tally(ShotTally::Struck::Innocent, hit, bullet);
        else if (num > 0)
            tally(getComponent<VitalPart>() ? ShotTally::Struck::Head : ShotTally::Struck::Target, hit,
                  bullet);
    }

    // The pop shows what the whole shot has scored so far, then fades.
    if (!ended && !object().compareTag("broken") && manager)
        if (Label* label = manager->scoreText.get()) {
            // With num 10 on one target and 25 on the next, a bullet starting from 0 pops 10, then
            // 35.
            label->text = std::to_string(bullet.PointsScored);
            trigger(&label->object(), "isScore");
            if (auto* pop = label->getComponent<ScorePop>()) pop->restart();
        }

    if (hit.object && hit.object->compareTag("hit_body")) {
        if (LevelManager* table = manager ? manager->lm.get() : nullptr) {
            for (auto& girl : table->idleGirl) trigger(girl.get(), "isDead");
            for (auto& ref : table->walkGirl)
                if (SceneObject* girl = ref.get()) {
                    trigger(girl, "isDead");
                    // A walker must also leave its path, or it would keep moving after the death
                    // trigger.
                    if (auto* follower = girl->getComponent<PathFollower>()) follower->stop();
                }
        }
        callLater("failed", 3);
    }

    const int level = manager ? manager->playedLevel() : GameConstants::activeLevel;
    const std::string& name = object().name();
    // Here the tag also decides the bullet's fate: "broken" and "Untagged" destroy it, "breakable"
    // leaves it alone.
    if (explosiveLevel(level)) {
        if (oneTimeCheck) return;
        if (object().compareTag("broken")) {
            Log::info("1hit: " + name);
            releaseChildren();
            if (SceneObject* explosive = OBJ.get()) {
                explosive->setActive(true);
                if (auto* grenade = explosive->getComponent<Grenade>()) grenade->explode();
            }
            destroy(object(), 2);
            destroy(bullet);
        } else if (object().compareTag("breakable")) {
            breakApart(1);
        } else if (object().compareTag("Untagged")) {
            Log::info("2hit: " + name);
            destroy(bullet);
        }
    } else if (level == 4) {
        if (!oneTimeCheck) {
            Log::info("2hit: " + name);
            trigger(OBJ.get(), "hit1");
            oneTimeCheck = true;
        } else {
            trigger(OBJ.get(), "hit2");
            breakApart(2);
        }
    } else if (object().compareTag("breakable")) {
        breakApart(1);
    } else if (object().compareTag("Untagged")) {
        Log::info("2hit: " + name);
    }
}

void Hit_Normal::failed() {
    // Fetched afresh, since three seconds have passed since the hit that scheduled this call.
    if (GamePlayManager* manager = gpm.get()) manager->GameOver(GamePlayManager::FailCause::InnocentHit);
}

void Hit_Normal::reflect(TypeBuilder<Hit_Normal>& t) {
    t.base<AS_BulletHiter>()
        .field("num", &Hit_Normal::num)
        .field("gpm", &Hit_Normal::gpm)
        .field("OBJ", &Hit_Normal::OBJ)
        .field("oneTimeCheck", &Hit_Normal::oneTimeCheck)
        .method("failed", &Hit_Normal::failed);
}

}  // namespace game
