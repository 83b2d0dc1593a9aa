/*
 * Turns a light into a flash when fade is above zero. flash() sets the age to zero, frame() adds
 * frame time to it, and currentIntensity() works out the brightness from the age on request,
 * leaving `intensity` itself untouched.
 */
#include "engine/render/point_light.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/scene_membership.h"
#include "engine/render/render_world.h"

namespace engine {

constexpr SceneMembership<RenderWorld, PointLight> kPointLights{&RenderWorld::pointLights};

void PointLight::flash() {
    age_ = 0;
}

float PointLight::currentIntensity() const {
    // Steady lights leave here, which also keeps a zero fade out of the division.
    if (fade <= 0) return intensity;
    // With fade 2 and age 1, left is 0.5 and a quarter of the intensity remains. Past the fade the
    // clamp holds it at zero.
    const float left = std::clamp(1 - age_ / fade, 0.0f, 1.0f);
    // Bright at once, then falling off quickly: a flash, not a dimmer.
    return intensity * left * left;
}

void PointLight::started() {
    flash();
}

void PointLight::frame() {
    if (fade <= 0) return;
    age_ += clock().frameTime();
    if (age_ >= fade && destroyWhenDone) scene()->destroy(object());
}

void PointLight::enabled() {
    kPointLights.join(*this);
}
void PointLight::disabled() {
    kPointLights.leave(*this, scene());
}
void PointLight::movedToScene(Scene& from) {
    kPointLights.follow(*this, from);
}

void PointLight::reflect(TypeBuilder<PointLight>& t) {
    t.field("color", &PointLight::color)
        .field("intensity", &PointLight::intensity)
        .field("range", &PointLight::range)
        .field("fade", &PointLight::fade)
        .field("destroyWhenDone", &PointLight::destroyWhenDone)
        .method("flash", &PointLight::flash);
}

}  // namespace engine
