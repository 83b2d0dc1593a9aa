#pragma once
// Moves its object along a smooth curve through the child objects of `path` (a centripetal
// Catmull-Rom spline through their positions, in child order) at `speed` units per second of
// game time. `startFollowing` begins at the first point; `pause(seconds)` holds the object where
// it is, for that long or, with 0, until `resume`, which carries on from the same place; `stop`
// ends the run. An open path ends at its last point; with `loop` it closes back to the first and
// goes round for ever. With `faceAlongPath` the object turns to face the way the curve runs.
// The curve is sampled when a run starts, so points moved afterwards are seen at the next start.

#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {

class PathFollower : public Component {
  public:
    Ref<SceneObject> path;
    float speed = 2;
    bool loop = false;
    bool faceAlongPath = true;
    // Starts the run when the scene starts.
    bool playOnStart = false;

    void startFollowing();
    // Holds the object still for `seconds` of game time; 0 (or less) holds it until resume().
    void pause(float seconds);
    void resume();
    void stop();

    bool isMoving() const { return running_ && !paused_; }
    bool isPaused() const { return running_ && paused_; }
    bool isRunning() const { return running_; }
    // Distance travelled along the curve since the run started (wrapping on a loop).
    float distance() const { return distance_; }
    float length() const { return samples_.empty() ? 0 : samples_.back().at; }

    void started() override;
    void frame() override;

    static void reflect(TypeBuilder<PathFollower>& t);

  private:
    struct Sample {
        Vec3 point;
        float at;  // arc length from the start
    };
    void buildCurve();
    void place();

    std::vector<Sample> samples_;
    float distance_ = 0;
    float pauseLeft_ = 0;
    bool running_ = false;
    bool paused_ = false;
};

// Registers PathFollower.
void registerPathFollowerTypes();

}  // namespace engine
