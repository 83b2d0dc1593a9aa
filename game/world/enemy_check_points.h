#pragma once
// A trigger volume on an enemy route. A checkpoint ("enemyCheckPoints") passed by an enemy
// switches itself off and the next one on; a finish ("enemyFinish") does the same and counts the
// enemies that reach it: the second one fails the level.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class GamePlayManager;

class EnemyCheckPoints : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> nextCheckPoint;
    engine::Ref<GamePlayManager> gpm;
    int enemyHitCount = 0;

    // A level file cannot point outside itself: left unset, the scene's supervisor is used.
    void started() override;
    void triggerEntered(engine::Collider& other) override;
    static void reflect(engine::TypeBuilder<EnemyCheckPoints>& t);

  private:
    void passOn();
};

}  // namespace game
