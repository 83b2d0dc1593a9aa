#pragma once
// A bystander that strolls along its path for 4 s and stands looking at its MyLookAt target for
// 3 s, for as long as it lives. The path is started at the first walk, 3 s after the scene starts.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class girlAnimation : public engine::Component {
  public:
    bool oneTimeCheck = false;

    void started() override;
    void idle();
    void walk();

    static void reflect(engine::TypeBuilder<girlAnimation>& t) {
        t.field("oneTimeCheck", &girlAnimation::oneTimeCheck)
            .method("idle", &girlAnimation::idle)
            .method("walk", &girlAnimation::walk);
    }
};

}  // namespace game
