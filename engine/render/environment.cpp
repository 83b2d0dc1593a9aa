/*
 * Keeps the live Environment components in their scene's RenderWorld, where the renderer looks up
 * the one that holds, and registers their settings as properties. The three lifecycle hooks share
 * one membership object tied to RenderWorld::environments. A change of scene passes the scene left
 * behind, because its list still has to be dealt with.
 */
#include "engine/render/environment.h"

#include "engine/core/scene_membership.h"
#include "engine/render/render_world.h"

namespace engine {

constexpr SceneMembership<RenderWorld, Environment> kEnvironments{&RenderWorld::environments};

void Environment::enabled() {
    kEnvironments.join(*this);
}
void Environment::disabled() {
    kEnvironments.leave(*this, scene());
}
void Environment::movedToScene(Scene& from) {
    kEnvironments.follow(*this, from);
}

void Environment::reflect(TypeBuilder<Environment>& t) {
    using E = Environment;
    // The settings sit in a nested struct, so each is registered through a getter and a setter
    // around a member pointer. M follows from that pointer: fogStart gives float, fog gives bool.
    // The pointer is captured by value, so the accessors do not refer to this call's stack.
    auto prop = [&t]<class M>(const char* name, M EnvironmentSettings::*member) {
        t.template property<M>(
            name, [member](const E& e) { return e.settings.*member; },
            [member](E& e, M v) { e.settings.*member = v; });
    };
    prop("sunDirection", &EnvironmentSettings::sunDirection);
    prop("sunColor", &EnvironmentSettings::sunColor);
    prop("sunIntensity", &EnvironmentSettings::sunIntensity);
    prop("ambientColor", &EnvironmentSettings::ambientColor);
    prop("skyTopColor", &EnvironmentSettings::skyTopColor);
    prop("skyHorizonColor", &EnvironmentSettings::skyHorizonColor);
    prop("groundColor", &EnvironmentSettings::groundColor);
    prop("fog", &EnvironmentSettings::fog);
    prop("fogColor", &EnvironmentSettings::fogColor);
    prop("fogStart", &EnvironmentSettings::fogStart);
    prop("fogEnd", &EnvironmentSettings::fogEnd);
    prop("haze", &EnvironmentSettings::haze);
    prop("clouds", &EnvironmentSettings::clouds);
    prop("cloudColor", &EnvironmentSettings::cloudColor);
    prop("exposure", &EnvironmentSettings::exposure);
    prop("shadows", &EnvironmentSettings::shadows);
    prop("shadowDistance", &EnvironmentSettings::shadowDistance);
    t.field("priority", &E::priority);
}

}  // namespace engine
