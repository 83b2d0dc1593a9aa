#pragma once
// The renderer of headless runs: the screen keeps its size, every component keeps its state, and
// nothing is drawn.

#include "engine/render/renderer.h"

namespace engine {

class NullRenderer : public Renderer {
  public:
    explicit NullRenderer(int width = kDefaultWidth, int height = kDefaultHeight) { setSize(width, height); }
    bool drawsPictures() const override { return false; }
    // As a window's resize would (what is laid out or fitted to the screen's shape follows).
    using Renderer::setSize;

  protected:
    bool drawFrame(Scene&, bool) override { return false; }
    bool readFrame(Image&) override { return false; }
    void present() override {}
};

}  // namespace engine
