/*
 * Hands the active state along a route of trigger volumes as enemies enter them, and ends the
 * level through the GamePlayManager once a finish volume has counted two. The volume's own tag
 * decides whether it acts as checkpoint or finish.
 */
#include "game/world/enemy_check_points.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "game/play/game_play_manager.h"

namespace game {

using namespace engine;

void EnemyCheckPoints::started() {
    if (!gpm)
        if (Scene* s = scene()) gpm = s->findObjectOfType<GamePlayManager>();
}

void EnemyCheckPoints::passOn() {
    object().setActive(false);
    // With no next checkpoint set, the route simply ends here with this volume off.
    if (SceneObject* next = nextCheckPoint.get()) next->setActive(true);
}

void EnemyCheckPoints::triggerEntered(Collider& other) {
    if (!other.object().compareTag("enemy")) return;
    // Once the level has ended nothing more is counted.
    if (GamePlayManager* manager = gpm.get(); manager && manager->adCheck) return;
    if (object().compareTag("enemyCheckPoints")) {
        passOn();
    } else if (object().compareTag("enemyFinish")) {
        enemyHitCount = saturatingAdd(enemyHitCount, 1);
        passOn();
        Log::info("enemyHitCount: " + std::to_string(enemyHitCount));
        // Equality rather than >=, so that a third enemy does not call GameOver again.
        if (enemyHitCount == 2)
            if (GamePlayManager* manager = gpm.get())
                manager->GameOver(GamePlayManager::FailCause::EnemyEscaped);
    }
}

void EnemyCheckPoints::reflect(TypeBuilder<EnemyCheckPoints>& t) {
    t.field("nextCheckPoint", &EnemyCheckPoints::nextCheckPoint)
        .field("gpm", &EnemyCheckPoints::gpm)
        .field("enemyHitCount", &EnemyCheckPoints::enemyHitCount);
}

}  // namespace game
