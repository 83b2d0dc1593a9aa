#pragma once
// The hit-sound emitter: plays one of its sounds once, at a pitch that follows the time scale
// (never below 0.5) so hits slow down in bullet time and speed up again after.

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class AS_SoundOnHit : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> audiosource;
    std::vector<engine::Asset<engine::AudioClip>> Sounds;

    void started() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<AS_SoundOnHit>& t) {
        t.field("audiosource", &AS_SoundOnHit::audiosource).field("Sounds", &AS_SoundOnHit::Sounds);
    }

  private:
    // The source when there is one and something to play.
    engine::AudioSource* playable();
};

}  // namespace game
