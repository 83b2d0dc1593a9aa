/*
 * Finds the figure's Animator at the start and, on each pass, gives it the right hand's weight and
 * goal position.
 */
#include "game/world/ik_handling.h"

#include "engine/anim/animator.h"

namespace game {

using namespace engine;

void IKHandling::started() {
    anim = getComponent<Animator>();
}

void IKHandling::ikPass() {
    Animator* a = anim.get();
    if (!a) return;
    // The weight is applied even without a target; an empty IKTarget only leaves the goal position
    // unchanged.
    a->setIKPositionWeight(IKGoal::RightHand, IKWeight);
    if (SceneObject* t = IKTarget.get()) a->setIKPosition(IKGoal::RightHand, t->transform().position());
}

void IKHandling::reflect(TypeBuilder<IKHandling>& t) {
    t.field("anim", &IKHandling::anim)
        .field("IKWeight", &IKHandling::IKWeight)
        .field("IKTarget", &IKHandling::IKTarget);
}

}  // namespace game
