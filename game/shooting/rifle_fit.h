#pragma once
// Holds the rifle models as desktop shooters hold theirs: the current rifle rests low in the
// right corner, its butt at the shoulder past the eye and its barrel turned a little out, so that
// nothing of it covers the middle of the view (by default the middle two thirds of its width and
// height) whatever the window's shape, 4:3 to 21:9 and beyond. A rifle aimed over open sights
// (one that shows its model while zoomed) rests with its front and rear sights on the line of
// sight. It writes the rifles' rest pose (`Gun.positionTemp`, `rotationTemp`), which their sway
// eases them to. On the rig's root.

#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/camera.h"

namespace game {

class Gun;
class GunHanddle;

class RifleFit : public engine::Component {
  public:
    // The camera that draws the rifles.
    engine::Ref<engine::Camera> RifleCamera;
    // The middle of the view the rifles leave open, as a fraction of its width and height.
    float clearFraction = 2.0f / 3;
    // Where, in the rifle camera's screen points, the barrel points (so it never reaches in).
    engine::Vec2 pointsAt{0.72f, -0.55f};
    // How far from the eye the rear sight sits when aiming over the sights, metres.
    float sightDistance = 0.45f;

    struct Pose {
        engine::Vec3 position{0};
        engine::Quat rotation = engine::kIdentity;
    };
    // The rest pose of `gun` at rest or aimed, for the rifle camera's picture of `aspect`.
    Pose restPose(const Gun& gun, float aspect) const;
    Pose aimPose(const Gun& gun) const;
    // Whether a rifle is aimed over its sights now: zoomed, its model left in view.
    static bool overSights(const Gun& gun);

    void created() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<RifleFit>& t);

  private:
    struct Model {
        engine::Ref<Gun> gun;
        engine::Vec3 templatePosition{0};  // as the rifle was made
        std::vector<engine::Vec3> points;  // on its drawn parts' bounds, in the rifle's own space
        float aspect = 0;
        engine::Vec3 camera{0};
        Pose rest;
    };
    Model* modelOf(Gun& gun);
    // The rifle camera's place in the space the rifles rest in.
    engine::Vec3 cameraPlace() const;

    std::vector<Model> models_;
};

}  // namespace game
