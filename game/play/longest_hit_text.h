#pragma once
// The result panels' line with the level's longest hit ("Longest shot: 412 m"), read from the
// supervisor's shot tally when the panel shows (the tally is closed by then). Put it on the line's label.

#include <string>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class LongestHitText : public engine::Component {
  public:
    std::string caption = "Longest shot: ";
    std::string noHit = "no hit";

    void enabled() override;
    static void reflect(engine::TypeBuilder<LongestHitText>& t) {
        t.field("caption", &LongestHitText::caption).field("noHit", &LongestHitText::noHit);
    }

  private:
    void show();
};

}  // namespace game
