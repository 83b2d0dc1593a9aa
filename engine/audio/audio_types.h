#pragma once

namespace engine {

// Registers AudioSource, AudioListener and the "AudioSystem" target (its global pause).
void registerAudioTypes();

}  // namespace engine
