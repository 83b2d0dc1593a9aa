#pragma once
// A running figure that wanders between random points of the map: it draws a new target every
// 100 to 499 frames (frames, not seconds), turns towards it and runs there at Speed, keeping its
// height, with its run cycle playing all the while.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class Enemy : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> Myself;
    float Speed = 3;
    engine::Vec3 targetPosition{0};
    int timethink = 0;

    void started() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<Enemy>& t);

  private:
    void run();
};

}  // namespace game
