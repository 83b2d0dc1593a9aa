#pragma once

namespace engine {

class Game;
class Scene;

// An engine module (window, renderer, physics, audio, input, ...) hooked into the game loop.
// Subsystems run in the order they were added to the game and are destroyed in the reverse order.
class Subsystem {
  public:
    virtual ~Subsystem() = default;
    // Start of a frame: poll the window, devices and input.
    virtual void beginFrame(Game&) {}
    // Before the components' physicsStep hooks of each physics step.
    virtual void beforePhysicsStep(Scene&) {}
    // After the components' physicsStep hooks, once per physics step of `step` game seconds.
    virtual void physicsStep(Scene&, float /*step*/) {}
    // After afterFrame(): animation and other per-frame engine work.
    virtual void animate(Scene&) {}
    // Draws the scene and its overlay and presents the frame.
    virtual void render(Scene&) {}
    // A new scene is about to replace the old one: its objects are built (and survivors moved
    // in) but none of their components has been created or started yet.
    virtual void sceneStarting(Scene&) {}
    // A new scene has replaced the old one.
    virtual void sceneChanged(Scene&) {}
    // The game is quitting cleanly: after the components' quitting hooks, before the files are
    // saved; the last moment to finish work in flight.
    virtual void quitting(Game&) {}
};

}  // namespace engine
