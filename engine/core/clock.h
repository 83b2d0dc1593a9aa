#pragma once

namespace engine {

// Game time. Frame time and play time are scaled by the time scale; real time never is.
// The physics step length is game seconds per step and may be changed while running.
class Clock {
  public:
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;
    static constexpr float kDefaultPhysicsStep = 0.02f;
    static constexpr float kMaxTimeScale = 100.0f;

    // Starts a frame that took `realSeconds` of wall-clock (or simulated) time.
    void beginFrame(double realSeconds);
    // Advances the physics clock by one step.
    void advancePhysics(float step) { physicsTime_ += step; }

    float scale() const { return scale_; }
    // Clamped to 0..100; a negative or non-finite scale is refused, and so is any while frozen.
    void setScale(float scale);
    // Holds the time scale at 0 until thawed, whatever else runs meanwhile (an easing of slow
    // motion would lift it again in the same frame). A scene change thaws it, leaving the scale
    // at 0 until someone sets it.
    void freeze();
    void thaw() { frozen_ = false; }
    bool frozen() const { return frozen_; }

    float frameTime() const { return frameTime_; }
    float unscaledFrameTime() const { return unscaledFrameTime_; }
    // The wall-clock (or simulated) seconds this frame was started with, before any clamping.
    double realFrameTime() const { return realFrameTime_; }
    double playTime() const { return playTime_; }
    double realTime() const { return realTime_; }
    double physicsTime() const { return physicsTime_; }
    float physicsStep() const { return physicsStep_; }
    void setPhysicsStep(float step);
    // The step at normal speed, whatever slow motion has done to the current one; a new scene
    // that scales the step starts from this.
    float normalPhysicsStep() const { return normalPhysicsStep_; }
    long long frameCount() const { return frameCount_; }

    // Every value of the clock: a recording keeps where time stood when its level started, and
    // the replay puts it back.
    struct Values {
        float scale = 1;
        bool frozen = false;
        float frameTime = 0, unscaledFrameTime = 0;
        double realFrameTime = 0, playTime = 0, realTime = 0, physicsTime = 0;
        float physicsStep = kDefaultPhysicsStep, normalPhysicsStep = kDefaultPhysicsStep;
        long long frameCount = 0;
    };
    Values values() const;
    // False, with the clock unchanged, for values no clock reaches (not finite, negative, a scale
    // past the limit).
    bool setValues(const Values& values);

  private:
    float scale_ = 1.0f;
    bool frozen_ = false;
    float frameTime_ = 0.0f;
    float unscaledFrameTime_ = 0.0f;
    double realFrameTime_ = 0.0;
    double playTime_ = 0.0;
    double realTime_ = 0.0;
    double physicsTime_ = 0.0;
    float physicsStep_ = kDefaultPhysicsStep;
    float normalPhysicsStep_ = kDefaultPhysicsStep;
    long long frameCount_ = 0;
};

}  // namespace engine
