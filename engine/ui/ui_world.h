#pragma once
// The live canvases of a scene, in the order they draw.

#include <vector>

#include "engine/core/live_list.h"
#include "engine/core/scene.h"

namespace engine {

class Canvas;

class UiWorld : public SceneExtension {
  public:
    explicit UiWorld(Scene&) {}

    LiveList<Canvas> canvases;

    // Active canvases by sort order; equal orders in the order they were made.
    std::vector<Canvas*> drawingCanvases() const;
};

}  // namespace engine
