#pragma once
// The ears of the scene, usually on the camera. Spatial sources are heard from the listener
// enabled most recently; disabling it hands over to the one enabled before.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {

class AudioSystem;

class AudioListener : public Component {
  public:
    ~AudioListener() override;
    void enabled() override;
    void disabled() override;
    static void reflect(TypeBuilder<AudioListener>&) {}

  private:
    AudioSystem* system_ = nullptr;
};

}  // namespace engine
