#pragma once
// A walker on a chain of waypoints (the children of `path`, in order): it turns to the current
// one and walks forward to it, then takes the next. A forward walker stops at the end of the
// chain; a reverse walker loops backwards for ever; `rand` picks the next waypoint at random.

#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class MyWayPoint : public engine::Component {
  public:
    // Only the length is used: the range of random picks.
    std::vector<engine::Ref<engine::SceneObject>> waypoints;
    engine::Ref<engine::SceneObject> path;
    int num = 0;
    float minDistance = 0;
    float speed = 0;
    bool rand = false;
    bool go = true;
    bool reverse = false;

    void started() override;
    void frame() override;
    void Move();

    static void reflect(engine::TypeBuilder<MyWayPoint>& t);

  private:
    engine::Transform* waypoint() const;
};

}  // namespace game
