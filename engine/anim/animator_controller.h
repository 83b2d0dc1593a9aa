#pragma once
// A state machine for an Animator, read from assets/animators/<name>.json
// (docs/animation-format.md): states that play clips, named triggers and bools, and the
// transitions between states with their conditions, exit times and blend lengths.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/assets/asset.h"

namespace engine {

class AnimatorController {
  public:
    struct State {
        std::string name;
        Asset<AnimationClip> clip;  // may be empty: a state that holds the pose
        float speed = 1;
    };
    struct Condition {
        enum class Kind { Trigger, BoolIs };
        Kind kind = Kind::Trigger;
        int parameter = 0;  // index into triggers() or bools()
        bool value = true;
    };
    struct Transition {
        static constexpr int kAnyState = -1;
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        float exitTime = -1;  // normalized time of `from` to wait for; < 0: none
        float duration = 0;   // seconds of blending into `to`
    };

    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    const std::vector<std::string>& bools() const { return bools_; }
    const std::vector<bool>& boolDefaults() const { return boolDefaults_; }
    int entryState() const { return entry_; }
    int stateIndex(const std::string& name) const;

    static AssetKind& assetKind();
    // Null when the file has problems; each goes into `error` as "LABEL: JSON.PATH: what".
    static std::shared_ptr<const AnimatorController> fromJson(const nlohmann::json& j,
                                                              const std::string& label, std::string& error);

  private:
    friend class ControllerParser;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> triggers_;
    std::vector<std::string> bools_;
    std::vector<bool> boolDefaults_;
    int entry_ = 0;
};

}  // namespace engine
