#pragma once
// A camera rig that circles a target at a set distance and height, looking at it: for showing one
// model at a time (a shop, a title backdrop). A new target is taken smoothly: the point the rig
// circles glides over to it instead of jumping.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {

class ShowcaseCamera : public Component {
  public:
    Ref<SceneObject> target;
    float distance = 3;
    // Above the target's origin, where the camera circles.
    float height = 0.8f;
    // Above the target's origin, where the camera looks.
    float lookHeight = 0;
    float orbitSpeed = 20;  // degrees a second; negative turns the other way
    float angle = 0;        // degrees about the vertical, 0 = in front (+Z) of the target
    // How quickly the circled point reaches a new target: the share of the distance left closed
    // per second is 1 - exp(-followSharpness).
    float followSharpness = 6;

    // Points the rig at `object`, gliding over from the old target.
    void setTarget(SceneObject* object);
    // The point the rig circles now.
    Vec3 focus() const { return focus_; }

    void started() override;
    void afterFrame() override;
    static void reflect(TypeBuilder<ShowcaseCamera>& t);

  private:
    void place();
    Vec3 focus_{0};
    bool hasFocus_ = false;
};

void registerShowcaseCameraTypes();

}  // namespace engine
