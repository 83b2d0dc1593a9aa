#pragma once
// A light that shines from its object's position in every direction, fading to nothing at
// `range` metres: a street lamp, the flash of an explosion. With `fade` above zero the light is
// a flash: it starts at full intensity when the component starts (or on flash()) and dies away
// over that many seconds of game time, so slow motion stretches it. The renderer lights the
// surfaces near the few lights that matter most to each view (see GlRenderer).

#include "engine/core/component.h"
#include "engine/core/live_list.h"
#include "engine/registry/type_registry.h"

namespace engine {

class PointLight : public Component, public LiveMember {
  public:
    Color color{1, 0.85f, 0.6f, 1};
    float intensity = 1;
    float range = 10;  // metres
    float fade = 0;    // seconds; 0 shines steadily
    // Destroys the object once a flash has died away.
    bool destroyWhenDone = false;

    // Lights again from full intensity (a flash starts over).
    void flash();
    // The intensity now: `intensity`, or what is left of a flash.
    float currentIntensity() const;

    void started() override;
    void frame() override;
    void enabled() override;
    void disabled() override;
    void movedToScene(Scene& from) override;

    static void reflect(TypeBuilder<PointLight>& t);

  private:
    float age_ = 0;
};

}  // namespace engine
