/*
 * Registers the listener with its game's audio system while enabled. disabled() clears system_, so
 * the destructor does not remove it a second time.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"

namespace engine {

AudioListener::~AudioListener() {
    if (system_) system_->remove(*this);
}

void AudioListener::enabled() {
    if (!scene() || !scene()->hasGame()) return;
    system_ = &AudioSystem::of(game());
    system_->add(*this);
}

void AudioListener::disabled() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

}  // namespace engine
