#pragma once
// Moves every clip player and animator once a frame, after the components' afterFrame(), by the
// scaled frame time: slow motion slows them and a time scale of 0 holds them.

#include <functional>
#include <vector>

#include "engine/core/subsystem.h"

namespace engine {

class Animator;
class ClipPlayer;
class Game;
class SceneObject;

class AnimationSystem : public Subsystem {
  public:
    // Whether any part of an object is on screen; a clip player that does not animate off screen
    // holds its pose while this says no (its time still runs).
    using VisibilityTest = std::function<bool(const SceneObject&)>;

    // The game's animation system, made on first use.
    static AnimationSystem& of(Game& game);

    // Until a renderer installs one, everything counts as on screen.
    void setVisibilityTest(VisibilityTest test) { visible_ = std::move(test); }

    void animate(Scene& scene) override;

    void add(ClipPlayer& player);
    void remove(ClipPlayer& player);
    void add(Animator& animator);
    void remove(Animator& animator);

  private:
    // Entries switched off during a pass are left null until it ends.
    std::vector<ClipPlayer*> players_;
    std::vector<Animator*> animators_;
    bool animating_ = false;
    VisibilityTest visible_;
};

}  // namespace engine
