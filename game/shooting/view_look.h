#pragma once
// The look state shared by the first-person view controller and the simple look component:
// yaw and pitch eased towards targets that look input moves, limited, kicked up by shots and
// disturbed by a breathing sway that holding breath suppresses.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class ViewLook : public engine::Component {
  public:
    float sensitivityX = 15;
    float sensitivityY = 15;
    float minimumX = -360;
    float maximumX = 360;
    float minimumY = -60;
    float maximumY = 60;
    float delayMouse = 3;
    float noiseX = 0.1f;
    float noiseY = 0.1f;
    bool Noise = false;
    float rotationX = 0;
    float rotationY = 0;
    float rotationXtemp = 0;
    float rotationYtemp = 0;
    engine::Quat originalRotation = engine::kIdentity;
    float noisedeltaX = 0;
    float noisedeltaY = 0;
    float stunY = 0;
    float breathHolderValtarget = 1;
    float breathHolderVal = 1;

    void Holdbreath(float val) { breathHolderValtarget = val; }
    void Stun(float val) { stunY = val; }
    // Wraps an angle once into -360..360, then clamps it to min..max.
    static float ClampAngle(float angle, float min, float max);

    // Registers the look fields and operations on a derived type.
    template <class T>
    static void reflectLook(engine::TypeBuilder<T>& t) {
        t.field("sensitivityX", &ViewLook::sensitivityX)
            .field("sensitivityY", &ViewLook::sensitivityY)
            .field("minimumX", &ViewLook::minimumX)
            .field("maximumX", &ViewLook::maximumX)
            .field("minimumY", &ViewLook::minimumY)
            .field("maximumY", &ViewLook::maximumY)
            .field("delayMouse", &ViewLook::delayMouse)
            .field("noiseX", &ViewLook::noiseX)
            .field("noiseY", &ViewLook::noiseY)
            .field("Noise", &ViewLook::Noise)
            .field("rotationX", &ViewLook::rotationX)
            .field("rotationY", &ViewLook::rotationY)
            .field("rotationXtemp", &ViewLook::rotationXtemp)
            .field("rotationYtemp", &ViewLook::rotationYtemp)
            .field("originalRotation", &ViewLook::originalRotation)
            .field("noisedeltaX", &ViewLook::noisedeltaX)
            .field("noisedeltaY", &ViewLook::noisedeltaY)
            .field("stunY", &ViewLook::stunY)
            .field("breathHolderValtarget", &ViewLook::breathHolderValtarget)
            .field("breathHolderVal", &ViewLook::breathHolderVal)
            .method("Holdbreath", &ViewLook::Holdbreath)
            .method("Stun", &ViewLook::Stun)
            .staticMethod("ClampAngle", &ViewLook::ClampAngle);
    }

  protected:
    struct LookInput {
        engine::Vec2 delta;        // look input of this frame
        engine::Vec2 multipliers;  // per-axis sensitivity multipliers
        float timeScale;           // scales the sway and the smoothing (1: unscaled)
    };
    // Look steps from the kick decay to the breath easing, in their fixed order; returns the
    // rotation yaw x pitch to apply.
    engine::Quat look(const LookInput& in);
};

}  // namespace game
