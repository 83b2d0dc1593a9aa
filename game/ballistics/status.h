#pragma once
// Health of a character that can be shot. When it runs out the living figure is replaced by a
// dead body (a ragdoll) that takes over the living pose bone by bone, is flung by the bullet's
// impulse, and becomes what the bullet-time camera looks at.

#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class AS_ActionCamera;
class AS_RagdollReplace;

class Status : public engine::Component {
  public:
    std::vector<engine::Asset<engine::Template>> deadbody;
    int hp = 100;
    engine::Vec3 velositydamage{0};
    engine::Ref<AS_ActionCamera> actioncam;
    engine::Ref<AS_RagdollReplace> ragdollReplace;

    void ApplyDamage(int damage, engine::Vec3 velosity, int deadIndex);
    // The dead-body variant is drawn at random.
    void ApplyDamage(int damage, engine::Vec3 velosity);
    void Dead(int index);
    void CopyTransformsRecurse(engine::Transform& src, engine::SceneObject& dst);
    // A part of the body (its object's name) is gone: the dead body goes without its namesake.
    void loseBodyPart(const std::string& name) { lostParts_.push_back(name); }

    static void reflect(engine::TypeBuilder<Status>& t);

  private:
    std::vector<std::string> lostParts_;
};

}  // namespace game
