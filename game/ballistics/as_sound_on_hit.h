#pragma once
// The hit-sound emitter: plays one of its sounds once, at a pitch that follows the time scale
// (never below 0.5) so hits slow down in bullet time and speed up again after. The sound sets
// out from the hit and reaches the listener `delay` seconds of game time later, as sound
// crossing the distance would: a far hit is heard after it is seen, later still in bullet time.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/registry/type_registry.h"

namespace engine {
class Scene;
}

namespace game {

class AS_SoundOnHit : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> audiosource;
    std::vector<engine::Asset<engine::AudioClip>> Sounds;
    float delay = 0;

    // Metres a second, in game time.
    static constexpr float kSpeedOfSound = 343;
    // Game seconds the sound of something at `distance` metres takes to arrive.
    static float travelTime(float distance) { return distance / kSpeedOfSound; }
    // Sends one of `sounds` off from `point` on an emitter of its own, named `name`, heard once it
    // has crossed the way to the listener and gone `lasts` seconds after that. Its source is
    // returned to be shaped further (how far the sound carries) before the next frame.
    static engine::AudioSource& setOff(engine::Scene& scene, const char* name, engine::Vec3 point,
                                       std::vector<engine::Asset<engine::AudioClip>> sounds, float lasts);

    void started() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<AS_SoundOnHit>& t) {
        t.field("audiosource", &AS_SoundOnHit::audiosource)
            .field("Sounds", &AS_SoundOnHit::Sounds)
            .field("delay", &AS_SoundOnHit::delay);
    }

  private:
    // The source when there is one and something to play.
    engine::AudioSource* playable();
    void play(engine::AudioSource& source);
    float travelled_ = 0;
    bool played_ = false;
};

}  // namespace game
