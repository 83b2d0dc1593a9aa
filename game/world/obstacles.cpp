#include "game/world/obstacles.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/play/game_play_manager.h"

namespace game {

using namespace engine;

namespace {
void showCanvas(GamePlayManager* manager, bool shown) {
    if (manager)
        if (SceneObject* canvas = manager->mainCanvas.get()) canvas->setActive(shown);
}
}  // namespace

void Obstacles::triggerEntered(Collider& other) {
    Log::info("Obstacles triggerEntered: " + other.object().name());
    if (!object().compareTag("End") || !other.object().compareTag("Player")) return;
    Log::info("player triggered");
    for (Transform* t = &other.object().transform(); t; t = t->parent())
        if (auto* body = t->object().getComponent<RigidBody>()) {
            body->setKinematic(true);
            break;
        }
    showCanvas(gpm.get(), false);
    callLater("LevelFail", 1);
}

void Obstacles::LevelFail() {
    showCanvas(gpm.get(), true);
    if (GamePlayManager* manager = gpm.get()) manager->GameOver();
}

void Obstacles::Complete() {
    showCanvas(gpm.get(), true);
    if (GamePlayManager* manager = gpm.get()) manager->LevelComplete();
}

}  // namespace game
