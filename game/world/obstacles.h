#pragma once
// A trigger volume of the world side of a level: tagged "End", the player running into it stops
// and fails the level a second later. Complete() lets a scene event finish the level.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class GamePlayManager;

class Obstacles : public engine::Component {
  public:
    engine::Ref<GamePlayManager> gpm;

    // A level file cannot point outside itself: left unset, the scene's supervisor is used.
    void started() override;
    void triggerEntered(engine::Collider& other) override;
    void LevelFail();
    void Complete();

    static void reflect(engine::TypeBuilder<Obstacles>& t);
};

}  // namespace game
