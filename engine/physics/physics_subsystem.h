#pragma once

#include "engine/core/subsystem.h"

namespace engine {

// Steps the current scene's physics world once per game-loop physics step, by exactly the step
// the loop passes (the game may change its length at run time; there is no sub-stepping).
class PhysicsSubsystem : public Subsystem {
  public:
    void beforePhysicsStep(Scene& scene) override;
    void physicsStep(Scene& scene, float step) override;
};

}  // namespace engine
