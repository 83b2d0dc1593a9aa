/*
 * Keeps lists of clip players and animators and moves them once a frame, players before animators.
 * Entries may come and go during a pass: a removed one is only nulled, and an added one goes to
 * the end of its list, where the running loop can still reach it. The nulls are erased when both
 * loops are done.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/game.h"

namespace engine {

AnimationSystem& AnimationSystem::of(Game& game) {
    if (AnimationSystem* a = game.subsystem<AnimationSystem>()) return *a;
    return game.addSubsystem(std::make_unique<AnimationSystem>());
}

namespace {
template <class T>
void addOnce(std::vector<T*>& list, T& item) {
    // Adding an item that is already listed does nothing, so it is not advanced twice in a frame.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void removeFrom(std::vector<T*>& list, T& item, bool animating) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it == list.end()) return;
    // Erasing during a pass would shift later entries down one place, and the loop would skip the
    // next.
    if (animating)
        *it = nullptr;
    else
        list.erase(it);
}
}  // namespace

void AnimationSystem::add(ClipPlayer& player) {
    addOnce(players_, player);
}
void AnimationSystem::remove(ClipPlayer& player) {
    removeFrom(players_, player, animating_);
}
void AnimationSystem::add(Animator& animator) {
    addOnce(animators_, animator);
}
void AnimationSystem::remove(Animator& animator) {
    removeFrom(animators_, animator, animating_);
}

void AnimationSystem::animate(Scene& scene) {
    float dt = scene.game().clock().frameTime();
    animating_ = true;
    // Clip players first: an animator's reach then starts from their pose. By index, as a
    // component's ikPass() may switch players and animators on or off.
    for (size_t i = 0; i < players_.size(); ++i)
        if (ClipPlayer* p = players_[i]) {
            p->advance(dt);
            p->writePose(!visible_ || visible_(p->object()));
        }
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i]) a->update(dt);
    animating_ = false;
    std::erase(players_, nullptr);
    std::erase(animators_, nullptr);
}

}  // namespace engine
