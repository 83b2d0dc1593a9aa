#pragma once
// Runs an animator controller on a figure: states play clips, triggers and bools set by the game
// pick the transitions, which blend one state into the next. After the pose of each frame the
// object's components get ikPass(), in which they may set hand goals; the arm then reaches for
// them. Time runs in scaled game time. Switching the animator off and on again starts it over
// from the controller's entry state.

#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/pose_blender.h"
#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {

class AnimationSystem;

enum class IKGoal { LeftHand, RightHand };

class Animator : public Component {
  public:
    Asset<AnimatorController> controller;
    float speed = 1;
    // The arms the hand goals move: shoulder to elbow, elbow to wrist, the hand.
    Ref<SceneObject> rightUpperArm, rightLowerArm, rightHand;
    Ref<SceneObject> leftUpperArm, leftLowerArm, leftHand;

    ~Animator() override;

    // A trigger stays set until a transition that waits for it fires.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    // The state playing (the one blended into while a transition runs).
    std::string stateName() const;
    bool isInTransition() const { return next_ >= 0; }

    // For ikPass(): how much the hand reaches for its goal (0..1, reset after every pass) and
    // the goal in world space.
    void setIKPositionWeight(IKGoal goal, float weight);
    void setIKPosition(IKGoal goal, const Vec3& position);

    void enabled() override;
    void disabled() override;
    static void reflect(TypeBuilder<Animator>& t);

    // Driven by the animation system once a frame.
    void update(float seconds);

  private:
    struct Arm {
        float weight = 0;
        Vec3 goal{0};
        // The bones' rotations before the last reach, put back on frames the clips leave them.
        Quat base[2] = {kIdentity, kIdentity};
        bool reached = false;
    };
    // Sets the parameters up for the controller now in `controller`; false when there is none.
    bool ready();
    int triggerIndex(const std::string& name) const;
    int boolIndex(const std::string& name) const;
    void warnOnce(const std::string& what) const;
    void enter(int state);
    void takeTransitions();
    float normalizedTime(int state, float time) const;
    void reach(Arm& arm, SceneObject* upper, SceneObject* lower, SceneObject* hand);

    const AnimatorController* bound_ = nullptr;
    std::vector<bool> triggers_;
    std::vector<bool> bools_;
    int state_ = -1;
    float time_ = 0;
    int next_ = -1;
    float nextTime_ = 0;
    float blend_ = 0;  // seconds into the transition
    float blendLength_ = 0;
    Arm arms_[2];
    PoseBlender pose_;
    AnimationSystem* system_ = nullptr;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
