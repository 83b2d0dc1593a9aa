#pragma once
// A one-shot burst of round billboards thrown out from the object's position when the component
// starts (or when play() is called again): impacts, dust puffs, blasts. Particles fly in world
// space on game time, so slow motion slows them; they fade out over their lifetime.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/live_list.h"
#include "engine/registry/type_registry.h"

namespace engine {

class ParticleBurst : public Component, public LiveMember {
  public:
    int count = 24;
    float speed = 4;     // metres per second at launch (each particle gets 40..100 % of it)
    float lifetime = 1;  // seconds (each particle lives 60..100 % of it)
    float size = 0.25f;  // metres across
    Color color{1, 0.9f, 0.6f, 1};
    float gravity = 9.81f;  // downward acceleration; negative rises, like smoke
    // Destroys the object once the last particle has faded.
    bool destroyWhenDone = false;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float life = 1;
    };

    void play();
    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // The colour and diameter of a particle now: fading out, growing a little.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void started() override;
    void frame() override;
    void enabled() override;
    void disabled() override;
    void movedToScene(Scene& from) override;

    static void reflect(TypeBuilder<ParticleBurst>& t);

  private:
    std::vector<Particle> particles_;
};

}  // namespace engine
