#pragma once
// A one-shot burst of round billboards thrown out from the object's position when the component
// starts (or when play() is called again): impacts, dust puffs, blasts, a column of smoke. Particles
// fly in world space on game time, so slow motion slows them; they fade out over their lifetime.

#include <limits>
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
    Vec3 wind{0};           // metres per second the air carries every particle along
    float growth = 1.6f;    // size at the end of a particle's life, times its size at launch
    bool upward = false;    // thrown only above the horizon (a fireball, smoke from the ground)
    bool outward = false;   // thrown only to the side the object faces (out of a struck surface)
    float duration = 0;     // seconds over which `count` particles are let out; 0: all at once
    // Destroys the object once the last particle has faded.
    bool destroyWhenDone = false;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float life = 1;
    };

    void play();
    bool isPlaying() const { return !particles_.empty() || emitted_ < count; }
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
    void emit(int n);
    std::vector<Particle> particles_;
    int emitted_ = std::numeric_limits<int>::max();  // nothing to let out until played
    float time_ = 0;
};

}  // namespace engine
