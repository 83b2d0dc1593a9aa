#pragma once
// A free camera for looking round a scene: the wheel moves it up and forward, the arrow keys
// slide it, and dragging with the left button turns it.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class CameraMovement : public engine::Component {
  public:
    float speed = 2;
    float zoomSpeed = 2;
    float minY = -45;
    float maxY = 45;
    float sensX = 100;
    float sensY = 100;
    float rotationX = 0;
    float rotationY = 0;

    void frame() override;
    static void reflect(engine::TypeBuilder<CameraMovement>& t);
};

}  // namespace game
