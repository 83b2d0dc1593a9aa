/*
 * Each update() takes at most one transition, moves the clocks on, hands one or two weighted clips
 * to the pose blender and then bends the arms towards their hand goals. The parameter setters
 * write flags between updates, and takeTransitions() reads them on the next one. Both paths call
 * ready() first, so the state index and the flag vectors fit the bound controller before they are
 * used as indices. While a blend runs, next_ is 0 or more and state_ is still the state being
 * left.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

using Transition = AnimatorController::Transition;
using Condition = AnimatorController::Condition;

// system_ is set while the animator is registered, so this covers one destroyed without disabled()
// having run.
Animator::~Animator() {
    if (system_) system_->remove(*this);
}

void Animator::enabled() {
    // Coming back on starts over: the entry state, the parameters as the controller sets them.
    bound_ = nullptr;
    if (!scene() || !scene()->hasGame()) return;
    system_ = &AnimationSystem::of(game());
    system_->add(*this);
}

void Animator::disabled() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

// Binds lazily by comparing pointers, so a controller swapped at any time is picked up by the next
// call that needs it. Binding resets every parameter and enters the entry state, which also drops
// values set under the previous controller. Clearing bound_, as enabled() does, forces the same
// reset for an unchanged controller.
bool Animator::ready() {
    const AnimatorController* c = controller.get();
    if (c == bound_) return c != nullptr;
    bound_ = c;
    next_ = -1;
    if (!c) return false;
    triggers_.assign(c->triggers().size(), false);
    bools_ = c->boolDefaults();
    enter(c->entryState());
    return true;
}

void Animator::enter(int state) {
    state_ = state;
    time_ = 0;
    next_ = -1;
}

// Keeps the texts already logged, so a call repeated every frame with a wrong name logs one line.
// Different names make different texts and are each reported.
void Animator::warnOnce(const std::string& what) const {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    Log::warn("animator on " + object().path() + ": " + what);
}

int Animator::triggerIndex(const std::string& name) const {
    if (!bound_) return -1;
    const auto& names = bound_->triggers();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

int Animator::boolIndex(const std::string& name) const {
    if (!bound_) return -1;
    const auto& names = bound_->bools();
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

void Animator::setTrigger(const std::string& name) {
    if (!ready()) return warnOnce("no controller to take the trigger \"" + name + "\"");
    int i = triggerIndex(name);
    if (i < 0) return warnOnce("no trigger called \"" + name + "\"");
    triggers_[static_cast<size_t>(i)] = true;
}

void Animator::resetTrigger(const std::string& name) {
    if (!ready()) return;
    int i = triggerIndex(name);
    if (i >= 0) triggers_[static_cast<size_t>(i)] = false;
}

void Animator::setBool(const std::string& name, bool value) {
    if (!ready()) return warnOnce("no controller to take the bool \"" + name + "\"");
    int i = boolIndex(name);
    if (i < 0) return warnOnce("no bool called \"" + name + "\"");
    bools_[static_cast<size_t>(i)] = value;
}

// Binding may have to happen inside this const call, hence the cast. An unknown name reads as
// false without a warning, unlike in setBool().
bool Animator::getBool(const std::string& name) const {
    if (!const_cast<Animator*>(this)->ready()) return false;
    int i = boolIndex(name);
    return i >= 0 && bools_[static_cast<size_t>(i)];
}

std::string Animator::stateName() const {
    if (!const_cast<Animator*>(this)->ready()) return "";
    return bound_->states()[static_cast<size_t>(next_ >= 0 ? next_ : state_)].name;
}

void Animator::setIKPositionWeight(IKGoal goal, float weight) {
    arms_[static_cast<int>(goal)].weight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::setIKPosition(IKGoal goal, const Vec3& position) {
    arms_[static_cast<int>(goal)].goal = position;
}

// The result is not wrapped: 3 seconds into a 2 second clip gives 1.5, so an exitTime of 1.5 waits
// for the middle of a looping clip's second round.
float Animator::normalizedTime(int state, float time) const {
    const AnimationClip* clip = bound_->states()[static_cast<size_t>(state)].clip.get();
    // A state without a clip counts a second as its length.
    return clip ? time / clip->length() : time;
}

// Fires the first transition in list order that passes, then returns, so order in the controller
// decides between several that hold.
void Animator::takeTransitions() {
    const auto& all = bound_->transitions();
    // The state the figure will end up in, so during a blend from A to B a transition to B counts
    // as one to itself.
    const int heading = next_ >= 0 ? next_ : state_;
    auto holds = [&](const Transition& t) {
        for (const Condition& c : t.conditions) {
            if (c.kind == Condition::Kind::Trigger && !triggers_[static_cast<size_t>(c.parameter)])
                return false;
            if (c.kind == Condition::Kind::BoolIs && bools_[static_cast<size_t>(c.parameter)] != c.value)
                return false;
        }
        return true;
    };
    auto usesTrigger = [](const Transition& t) {
        return std::any_of(t.conditions.begin(), t.conditions.end(),
                           [](const Condition& c) { return c.kind == Condition::Kind::Trigger; });
    };
    // Transitions from any state come first and may cut a blend short; the playing state's own
    // wait for its blend to finish.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Transition& t : all) {
            bool fromAny = t.from == Transition::kAnyState;
            if (pass == 0 ? !fromAny : (fromAny || t.from != state_ || next_ >= 0)) continue;
            bool toSelf = t.to == heading;
            // Bools alone would send a state into itself every frame; a trigger restarts it once.
            if (toSelf && (!fromAny || !usesTrigger(t))) continue;
            // Measured on state_, which during a blend is the state being left, not the one coming
            // in.
            if (t.exitTime >= 0 && normalizedTime(state_, time_) < t.exitTime) continue;
            if (!holds(t)) continue;
            // Uses up the triggers this transition waited for. Others stay set, and can fire a
            // later transition.
            for (const Condition& c : t.conditions)
                if (c.kind == Condition::Kind::Trigger) triggers_[static_cast<size_t>(c.parameter)] = false;
            // Cutting a blend short makes its target the current state at the time it had reached.
            // If A to B is interrupted by a transition to C, the new blend runs from B to C and A
            // drops out at once.
            if (next_ >= 0) {
                state_ = next_;
                time_ = nextTime_;
                next_ = -1;
            }
            // Sending zero durations through enter() keeps blendLength_ above 0 whenever next_ is
            // set, which the division in update() relies on. A restart of the same state also
            // lands here, since one state cannot blend with itself on two clocks.
            if (t.duration <= 0 || t.to == state_) {
                enter(t.to);
            } else {
                next_ = t.to;
                nextTime_ = 0;
                blend_ = 0;
                blendLength_ = t.duration;
            }
            return;
        }
    }
}

void Animator::update(float seconds) {
    if (ready()) {
        // Runs before the clocks move, so a state entered now already receives this frame's time.
        takeTransitions();
        const auto& states = bound_->states();
        float dt = seconds * speed;
        time_ += dt * states[static_cast<size_t>(state_)].speed;
        if (next_ >= 0) {
            nextTime_ += dt * states[static_cast<size_t>(next_)].speed;
            // The blend follows the animator's speed but not the states' own: at speed 2, a 0.5
            // second blend takes 0.25 seconds.
            blend_ += dt;
            if (blend_ >= blendLength_) {
                state_ = next_;
                time_ = nextTime_;
                next_ = -1;
            }
        }
        pose_.setRoot(object(), "animator");
        auto add = [&](int state, float time, float weight) {
            const AnimationClip* clip = states[static_cast<size_t>(state)].clip.get();
            if (!clip) return;
            // At time 2.5 a looping clip of length 2 is sampled at 0.5, while one that does not
            // loop is held at 2.
            float t = clip->loop() ? std::fmod(time, clip->length()) : std::min(time, clip->length());
            pose_.add(*clip, t, weight);
        };
        // The two weights add up to 1: 0.1 seconds into a 0.25 second blend, the incoming state
        // gets 0.4 and the outgoing one 0.6.
        float w = next_ >= 0 ? std::clamp(blend_ / blendLength_, 0.0f, 1.0f) : 0.0f;
        add(state_, time_, 1 - w);
        if (next_ >= 0) add(next_, nextTime_, w);
        pose_.apply();
    }

    // This part runs without a controller too, so hand goals work on a figure that no clip moves.
    // It comes after apply() because the reach starts from the finished pose.
    const auto& components = object().components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (&c != this && c.isEnabled()) c.ikPass();
    }
    reach(arms_[static_cast<int>(IKGoal::RightHand)], rightUpperArm.get(), rightLowerArm.get(),
          rightHand.get());
    reach(arms_[static_cast<int>(IKGoal::LeftHand)], leftUpperArm.get(), leftLowerArm.get(), leftHand.get());
}

void Animator::reach(Arm& arm, SceneObject* upper, SceneObject* lower, SceneObject* hand) {
    float weight = arm.weight;
    arm.weight = 0;  // a goal lasts one pass
    if (!upper || !lower || !hand) return;
    Transform* bones[2] = {&upper->transform(), &lower->transform()};
    // Reach from the pose without last frame's reach: the clips' pose where they set one, else
    // the pose the arm had before it reached.
    for (int i = 0; i < 2; ++i) {
        // Decided per bone. Without putting the saved rotation back, a bone no clip writes would
        // start from last frame's bent result and the reach would build up on itself.
        if (pose_.wroteRotation(*bones[i]) || !arm.reached)
            arm.base[i] = bones[i]->localRotation();
        else
            bones[i]->setLocalRotation(arm.base[i]);
    }
    arm.reached = false;
    if (weight <= 0) return;
    // Read after the bones are restored, so the blend starts at the unreached hand: with the hand
    // at x = 0, a goal at x = 2 and weight 0.5, the arm aims for x = 1.
    Vec3 goal = glm::mix(hand->transform().position(), arm.goal, weight);
    arm.reached = solveTwoBoneIK(*bones[0], *bones[1], hand->transform(), goal);
}

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("rightUpperArm", &Animator::rightUpperArm)
        .field("rightLowerArm", &Animator::rightLowerArm)
        .field("rightHand", &Animator::rightHand)
        .field("leftUpperArm", &Animator::leftUpperArm)
        .field("leftLowerArm", &Animator::leftLowerArm)
        .field("leftHand", &Animator::leftHand);
    t.property<std::string>(
        "state", [](const Animator& a) { return a.stateName(); }, nullptr);
    t.method("setTrigger", &Animator::setTrigger)
        .method("resetTrigger", &Animator::resetTrigger)
        .method("setBool", &Animator::setBool)
        .method("getBool", &Animator::getBool);
}

}  // namespace engine
