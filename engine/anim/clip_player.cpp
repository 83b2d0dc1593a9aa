/*
 * Keeps a clock and a weight for each clip, and lets play() and crossFade() set where the weights
 * should go. advance() then moves clocks and weights, and writePose() samples the clips that are
 * playing with some weight into one blended pose. The clip list can be edited from outside, so
 * lookups and advance() first call syncStates() to rebuild the states when it has changed. That
 * makes a State pointer good only until the next rebuild.
 */
#include "engine/anim/clip_player.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

ClipPlayer::~ClipPlayer() {
    if (system_) system_->remove(*this);
}

// Leaves states_ alone, so clips keep their times and weights when the player is switched off and
// on.
void ClipPlayer::enabled() {
    if (!scene() || !scene()->hasGame()) return;
    system_ = &AnimationSystem::of(game());
    system_->add(*this);
}

void ClipPlayer::disabled() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

void ClipPlayer::started() {
    syncStates();
    // Does nothing if a clip is already playing, so one started earlier is not replaced by the
    // current one.
    if (playAutomatically && !isPlaying() && !current().empty()) play();
}

// Compares clip pointers with those of the last sync and returns early if nothing changed.
// Otherwise a clip still listed keeps its clock and weight, a new one starts stopped, and a
// removed one is dropped even while playing.
void ClipPlayer::syncStates() {
    std::vector<const AnimationClip*> now;
    now.reserve(clips.size());
    for (const auto& c : clips) now.push_back(c.get());
    if (now == syncedClips_) return;
    std::vector<State> next;
    for (const AnimationClip* c : now) {
        if (!c) continue;
        auto old = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.clip == c; });
        next.push_back(old != states_.end() ? *old : State{c});
    }
    states_ = std::move(next);
    syncedClips_ = std::move(now);
}

ClipPlayer::State* ClipPlayer::find(const std::string& name) {
    syncStates();
    for (State& s : states_)
        if (s.clip->name() == name) return &s;
    return nullptr;
}

const ClipPlayer::State* ClipPlayer::find(const std::string& name) const {
    return const_cast<ClipPlayer*>(this)->find(name);
}

void ClipPlayer::rewind(State& s) {
    s.playing = false;
    s.time = 0;
    s.weight = 0;
    s.targetWeight = 0;
    s.fadeSpeed = 0;
}

bool ClipPlayer::has(const std::string& name) const {
    return find(name) != nullptr;
}

// Falls back to the first loaded clip without storing its name, so the answer follows later edits
// of the list until setCurrent() is called.
const std::string& ClipPlayer::current() const {
    if (current_.empty()) {
        const_cast<ClipPlayer*>(this)->syncStates();
        if (!states_.empty()) return states_.front().clip->name();
    }
    return current_;
}

// The name is stored even when no clip has it yet, so a clip added afterwards can still be the
// current one.
void ClipPlayer::setCurrent(const std::string& name) {
    if (!has(name)) Log::warn(object().path() + ": no clip called \"" + name + "\" to make current");
    current_ = name;
}

bool ClipPlayer::play() {
    return play(current());
}

bool ClipPlayer::play(const std::string& name) {
    State* s = find(name);
    if (!s) {
        Log::warn(object().path() + ": no clip called \"" + name + "\" to play");
        return false;
    }
    if (!s->playing || ended(*s)) s->time = 0;
    s->playing = true;
    // Setting both weights and clearing the speed also ends a fade that was under way on this
    // clip.
    s->weight = s->targetWeight = 1;
    s->fadeSpeed = 0;
    for (State& other : states_)
        if (&other != s) rewind(other);
    return true;
}

void ClipPlayer::crossFade(const std::string& name, float seconds, FadeMode mode) {
    State* s = find(name);
    if (!s) {
        Log::warn(object().path() + ": no clip called \"" + name + "\" to fade in");
        return;
    }
    // A clip still playing keeps its weight, so one that was fading out turns round from where it
    // is instead of dropping to 0 first.
    if (!s->playing) s->weight = 0;
    if (!s->playing || ended(*s)) s->time = 0;
    s->playing = true;
    // Weight per second: fading over 0.5 seconds gives 2, so a clip fading out from 0.6 is gone
    // after 0.3 seconds. Zero or negative seconds give 0, which switches at once in the branches
    // below.
    float speed = seconds > 0 ? 1 / seconds : 0;
    s->targetWeight = 1;
    s->fadeSpeed = speed;
    if (speed == 0) s->weight = 1;
    for (State& other : states_) {
        if (&other == s || !other.playing) continue;
        if (mode == FadeMode::StopSameLayer && other.clip->layer() != s->clip->layer()) continue;
        other.targetWeight = 0;
        other.fadeSpeed = speed;
        if (speed == 0) rewind(other);
    }
}

void ClipPlayer::stop() {
    syncStates();
    for (State& s : states_) rewind(s);
}

void ClipPlayer::stop(const std::string& name) {
    if (State* s = find(name)) rewind(*s);
}

float ClipPlayer::normalizedTime(const std::string& name) const {
    const State* s = find(name);
    return s ? s->time / s->clip->length() : 0.0f;
}

// False for a clip that has ended without looping, although its playing flag stays set and
// writePose() keeps holding its last pose.
bool ClipPlayer::isPlaying(const std::string& name) const {
    const State* s = find(name);
    return s && s->playing && !ended(*s);
}

bool ClipPlayer::isPlaying() const {
    const_cast<ClipPlayer*>(this)->syncStates();
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing && !ended(s); });
}

void ClipPlayer::advance(float seconds) {
    syncStates();
    for (State& s : states_) {
        if (!s.playing) continue;
        // Not wrapped at the clip's length, so normalizedTime() can count past 1. writePose() does
        // the wrapping when it samples.
        s.time += seconds;
        if (s.fadeSpeed > 0) {
            float step = s.fadeSpeed * seconds;
            s.weight = s.weight < s.targetWeight ? std::min(s.targetWeight, s.weight + step)
                                                 : std::max(s.targetWeight, s.weight - step);
            // The exact comparison works because min and max return the target itself once a step
            // would pass it.
            if (s.weight == s.targetWeight) s.fadeSpeed = 0;
            // Faded all the way out: stopped.
            if (s.weight <= 0 && s.targetWeight <= 0) rewind(s);
        }
    }
}

void ClipPlayer::writePose(bool visible) {
    // Skips the pose but not the clock, so an object coming back on screen appears where its clips
    // have got to meanwhile.
    if (!visible && !animateOffscreen) return;
    pose_.setRoot(object(), "clip player");
    for (const State& s : states_) {
        if (!s.playing || s.weight <= 0) continue;
        float length = s.clip->length();
        float t = s.clip->loop() ? std::fmod(s.time, length) : std::min(s.time, length);
        pose_.add(*s.clip, t, s.weight);
    }
    pose_.apply();
}

void ClipPlayer::reflect(TypeBuilder<ClipPlayer>& t) {
    t.field("clips", &ClipPlayer::clips)
        .field("animateOffscreen", &ClipPlayer::animateOffscreen)
        .field("playAutomatically", &ClipPlayer::playAutomatically);
    t.property<std::string>(
        "current", [](const ClipPlayer& p) { return p.current(); },
        [](ClipPlayer& p, std::string name) { p.setCurrent(name); });
    // overload picks one version of each overloaded method. crossFade is registered in its two
    // argument form, which fades out the clips of the same layer.
    t.method("play", overload<>(&ClipPlayer::play))
        .method("play", overload<const std::string&>(&ClipPlayer::play))
        .method("crossFade", overload<const std::string&, float>(&ClipPlayer::crossFade))
        .method("stop", overload<>(&ClipPlayer::stop))
        .method("stop", overload<const std::string&>(&ClipPlayer::stop))
        .method("normalizedTime", &ClipPlayer::normalizedTime)
        .method("has", &ClipPlayer::has)
        .method("isPlaying", overload<const std::string&>(&ClipPlayer::isPlaying))
        .method("setCurrent", &ClipPlayer::setCurrent);
}

}  // namespace engine
