#pragma once
// The root of a piece of on-screen UI. Everything below a canvas object is laid out in a
// 1280 x 720 reference screen scaled to the window (see rect_layout.h) and drawn over the 3D view
// and the overlay; canvases with a higher `sortOrder` draw on top. A canvas under another one
// is a root of its own. A panel is shown and hidden by activating its object; an inactive
// object's UI neither draws nor takes clicks.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/live_list.h"
#include "engine/registry/type_registry.h"

namespace engine {

class Canvas : public Component, public LiveMember {
  public:
    int sortOrder = 0;

    void enabled() override;
    void disabled() override;
    void movedToScene(Scene& from) override;

    static void reflect(TypeBuilder<Canvas>& t);
};

}  // namespace engine
