#pragma once
// The objective of a level past the tenth, written in the level's own file: when the level is
// armed in the levels mode it goes into the objective box (the first ten levels have fixed texts).

#include <string>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class LevelObjective : public engine::Component {
  public:
    std::string text;

    void started() override;

    static void reflect(engine::TypeBuilder<LevelObjective>& t) { t.field("text", &LevelObjective::text); }
};

}  // namespace game
