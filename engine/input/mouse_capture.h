#pragma once
// Put on an object of a scene that looks with the mouse (the gameplay rig): while the component
// is enabled on an active object the input captures the mouse on the first click into the view
// (see Input::setMouseCaptureWanted), and lets it go when the component goes away.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {

class MouseCapture : public Component {
  public:
    void enabled() override;
    void disabled() override;
    static void reflect(TypeBuilder<MouseCapture>&) {}
};

}  // namespace engine
