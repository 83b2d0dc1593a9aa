#pragma once
// On the spent-case template: a clink and a puff each time the case lands.

#include <vector>

#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class ShellDrop : public engine::Component {
  public:
    std::vector<engine::Asset<engine::AudioClip>> Sounds;
    engine::Asset<engine::Template> ParticleHit;
    engine::Ref<engine::AudioSource> audiosource;

    void started() override;
    void frame() override;
    void touched(const engine::Contact& contact) override;
    static void reflect(engine::TypeBuilder<ShellDrop>& t);
};

}  // namespace game
