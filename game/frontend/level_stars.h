#pragma once
// The best stars earned on one level, shown on its button in level selection: the saved
// "stars" + level number (1 to 3; missing is 0), written by the gameplay scene when the level
// is completed. Shown only while the level is open.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {
class Picture;
}

namespace game {

class LevelStars : public engine::Component {
  public:
    int level = 1;
    // The row's three star pictures, left to right.
    std::vector<engine::Ref<engine::Picture>> icons;
    engine::Color earnedColor{1, 0.8f, 0.2f, 1};
    engine::Color missingColor{0.1f, 0.1f, 0.12f, 0.55f};

    // Stars earned on the level, 0 to 3.
    int earned() const;

    void started() override;
    static void reflect(engine::TypeBuilder<LevelStars>& t);
};

}  // namespace game
