#pragma once
// A scene being built from its file: the scene files (engine/assets) provide the builder, the game
// drives it when it loads a scene by name.

#include <cstddef>

namespace engine {

// Built at once or a few objects at a time.
class SceneBuild {
  public:
    virtual ~SceneBuild() = default;
    // Builds about `budget` objects; true once everything is built (or it failed).
    virtual bool step(size_t budget) = 0;
    // Builds the rest; true when the file had no problems.
    virtual bool finish() = 0;
    virtual bool isFinished() const = 0;
    virtual bool failed() const = 0;
    // 0..1
    virtual float progress() const = 0;
    virtual void logProblems() const = 0;
};

}  // namespace engine
