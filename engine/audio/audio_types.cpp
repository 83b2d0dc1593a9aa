/*
 * Makes the audio components and the player's sound controls known to the type registry. Sources
 * and listeners are added as component types, while the system is added as a static found through
 * its game.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game.h"
#include "engine/registry/type_registry.h"

namespace engine {

void registerAudioTypes() {
    Registry& r = Registry::instance();
    r.add<AudioSource>("AudioSource");
    r.add<AudioListener>("AudioListener");
    // The lookup goes through of(), so a game without audio gets a silent system here rather than
    // a null pointer.
    r.addStatic<AudioSystem>(
        "AudioSystem", [](Game& g) { return &AudioSystem::of(g); },
        [](TypeBuilder<AudioSystem>& t) {
            t.property<bool>(
                "paused", [](const AudioSystem& a) { return a.isPaused(); },
                [](AudioSystem& a, bool v) { a.setPaused(v); });
            // Writes pass through the limiting setter, so a value of 1.5 reads back as 1.
            t.property<float>(
                "masterVolume", [](const AudioSystem& a) { return a.masterVolume(); },
                [](AudioSystem& a, float v) { a.setMasterVolume(v); });
            t.property<float>(
                "musicVolume", [](const AudioSystem& a) { return a.busVolume(AudioBus::Music); },
                [](AudioSystem& a, float v) { a.setBusVolume(AudioBus::Music, v); });
            // Ambience shares this control, so it follows the same value.
            t.property<float>(
                "effectsVolume", [](const AudioSystem& a) { return a.busVolume(AudioBus::Effects); },
                [](AudioSystem& a, float v) { a.setBusVolume(AudioBus::Effects, v); });
        });
}

}  // namespace engine
