#pragma once
// Plays named clips on an object and its children: one at a time, or cross-faded. Time runs in
// scaled game time. A clip's normalized time is 0 at its start and 1 at its end; a clip that
// does not loop holds its last pose after the end while its normalized time keeps growing,
// until it is played again.

#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/pose_blender.h"
#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {

class AnimationSystem;

enum class FadeMode {
    StopSameLayer,  // the other clips of the faded-in clip's layer fade out and stop
    StopAll,        // every other clip fades out and stops
};

class ClipPlayer : public Component {
  public:
    std::vector<Asset<AnimationClip>> clips;
    // Go on moving the objects while none of them is on screen (time always runs).
    bool animateOffscreen = false;
    // Plays the current clip when the scene starts.
    bool playAutomatically = true;

    ~ClipPlayer() override;

    // Plays the current clip (see setCurrent), as play(name) does.
    bool play();
    // Plays `name` alone at full weight, stopping every other clip. A clip already playing
    // goes on from where it is; one that is stopped, or has ended, starts from 0. False when
    // there is no clip of that name.
    bool play(const std::string& name);
    // Fades `name` in over `seconds` and the others out as `mode` says (the same layer's when
    // not said). A clip faded in that is stopped, or has ended, starts from 0.
    void crossFade(const std::string& name, float seconds, FadeMode mode);
    void crossFade(const std::string& name, float seconds) {
        crossFade(name, seconds, FadeMode::StopSameLayer);
    }
    // Stops every clip (or one) and rewinds it.
    void stop();
    void stop(const std::string& name);
    float normalizedTime(const std::string& name) const;
    bool has(const std::string& name) const;
    // Playing and, unless it loops, not past its end.
    bool isPlaying(const std::string& name) const;
    bool isPlaying() const;
    // The clip play() plays; the first of `clips` until set.
    void setCurrent(const std::string& name);
    const std::string& current() const;

    void started() override;
    void enabled() override;
    void disabled() override;
    static void reflect(TypeBuilder<ClipPlayer>& t);

    // Driven by the animation system once a frame.
    void advance(float seconds);
    void writePose(bool visible);

  private:
    struct State {
        const AnimationClip* clip = nullptr;
        bool playing = false;
        float time = 0;
        float weight = 0;
        float targetWeight = 0;
        float fadeSpeed = 0;  // weight per second towards targetWeight; 0: none
    };
    // Keeps one state per clip, following edits of `clips`.
    void syncStates();
    State* find(const std::string& name);
    const State* find(const std::string& name) const;
    static bool ended(const State& s) { return !s.clip->loop() && s.time >= s.clip->length(); }
    static void rewind(State& s);

    std::vector<State> states_;
    std::vector<const AnimationClip*> syncedClips_;
    std::string current_;
    PoseBlender pose_;
    AnimationSystem* system_ = nullptr;
};

}  // namespace engine
