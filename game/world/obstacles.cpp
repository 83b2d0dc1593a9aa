/*
 * Ends a level through the manager in gpm: a trigger hit hides the main canvas and schedules
 * LevelFail, while Complete takes the winning path directly. With no manager, both endings do
 * nothing.
 */
#include "game/world/obstacles.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/play/game_play_manager.h"

namespace game {

using namespace engine;

void Obstacles::started() {
    if (!gpm)
        if (Scene* s = scene()) gpm = s->findObjectOfType<GamePlayManager>();
}

void Obstacles::triggerEntered(Collider& other) {
    Log::info("Obstacles triggerEntered: " + other.object().name());
    if (!object().compareTag("End") || !other.object().compareTag("Player")) return;
    Log::info("player triggered");
    // The collider may sit on a child of the body's object, so the search climbs from it and
    // freezes only the nearest body.
    for (Transform* t = &other.object().transform(); t; t = t->parent())
        if (auto* body = t->object().getComponent<RigidBody>()) {
            body->setKinematic(true);
            break;
        }
    if (GamePlayManager* manager = gpm.get()) manager->showMainCanvas(false);
    // Called by name, so the string must match the method name registered in reflect.
    callLater("LevelFail", 1);
}

void Obstacles::LevelFail() {
    if (GamePlayManager* manager = gpm.get()) {
        // Undoes the hiding done in triggerEntered before the failure is reported.
        manager->showMainCanvas(true);
        manager->GameOver(GamePlayManager::FailCause::FailVolume);
    }
}

void Obstacles::Complete() {
    if (GamePlayManager* manager = gpm.get()) {
        manager->showMainCanvas(true);
        manager->LevelComplete();
    }
}

void Obstacles::reflect(TypeBuilder<Obstacles>& t) {
    t.field("gpm", &Obstacles::gpm)
        .method("LevelFail", &Obstacles::LevelFail)
        .method("Complete", &Obstacles::Complete);
}

}  // namespace game
