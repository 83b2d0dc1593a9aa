/*
 * idle() and walk() keep the cycle going by each scheduling the other through callLater, using the
 * names that reflect() registers; renaming a method means changing both places.
 */
#include "game/world/girl_animation.h"

#include "engine/anim/animator.h"
#include "engine/kit/path_follower.h"
#include "game/world/my_look_at.h"

namespace game {

using namespace engine;

void girlAnimation::started() {
    idle();
}

void girlAnimation::idle() {
    // MyLookAt turns the object every frame, so it is enabled only while the figure stands.
    if (auto* look = getComponent<MyLookAt>()) look->setEnabled(true);
    if (auto* anim = getComponent<Animator>()) anim->setBool("isWalking", false);
    if (auto* follower = getComponent<PathFollower>()) follower->pause(0);
    callLater("walk", 3);
}

void girlAnimation::walk() {
    auto* follower = getComponent<PathFollower>();
    // The path is started once; later walks only resume it, so they go on from where idle()
    // paused.
    if (!oneTimeCheck) {
        if (follower) follower->startFollowing();
        oneTimeCheck = true;
    }
    if (auto* look = getComponent<MyLookAt>()) look->setEnabled(false);
    if (auto* anim = getComponent<Animator>()) anim->setBool("isWalking", true);
    if (follower) follower->resume();
    callLater("idle", 4);
}

}  // namespace game
