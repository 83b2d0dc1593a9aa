#pragma once
// A thing that stands on others (a loader's boom on its cab, a robot's head on its chest, a
// tank's turret on its hull): once any of them breaks apart, goes or falls itself, this one falls
// as a physics body of its own, all in one piece. A scoring part still scores where it lands.

#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class RestsOn : public engine::Component {
  public:
    std::vector<engine::Ref<engine::SceneObject>> on;

    bool fallen() const { return fallen_; }
    // Whether what holds this up is still there.
    bool supported() const;
    void fall();

    void started() override;
    void frame() override;

    static void reflect(engine::TypeBuilder<RestsOn>& t);

  private:
    bool fallen_ = false;
    size_t supports_ = 0;  // how many it started on
};

}  // namespace game
