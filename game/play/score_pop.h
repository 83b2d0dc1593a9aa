#pragma once
// The points of a shot popping up over the view: a hit receiver writes the shot's total into the
// label and calls restart(); the total stays for `holdSeconds` and then fades out over
// `fadeSeconds`. Only the time the player can see it counts (not while the bullet camera has the
// view and the HUD is away), and it runs on real time, so slow motion does not stretch it. Put it
// on the label's object.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class ScorePop : public engine::Component {
  public:
    float holdSeconds = 1.2f;
    float fadeSeconds = 0.5f;

    // Shows the label's text at full strength and starts the hold again.
    void restart();
    // 1 while held, falling to 0 as it fades.
    float strength() const;

    void started() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<ScorePop>& t);

  private:
    bool onScreen() const;
    void apply();

    float shownFor_ = 0;
    float textAlpha_ = 1;
    float shadowAlpha_ = 0;
};

}  // namespace game
