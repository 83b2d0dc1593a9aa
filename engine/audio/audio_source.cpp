/*
 * Turns a source's fields into voices on the audio backend and keeps the two in step. Being
 * enabled only signs the source in and marks it as awakening; the next sync, called from the audio
 * system's animate, starts the clip if it should play on awake. Later syncs push the current
 * settings to sounding voices and forget finished ones. Being disabled or destroyed stops the
 * voices before the source signs out.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

// The system holds plain pointers to its sources, so one that went without signing out would leave
// a dangling pointer. After disabled() this finds nothing left to stop or remove.
AudioSource::~AudioSource() {
    if (system_) {
        stop();
        system_->remove(*this);
    }
}

// Stays null until the source is in a scene that has a game, so callers check the result; once
// found, the system is remembered.
AudioSystem* AudioSource::system() {
    if (!system_ && scene() && scene()->hasGame()) system_ = &AudioSystem::of(game());
    return system_;
}

void AudioSource::enabled() {
    if (AudioSystem* s = system()) s->add(*this);
    awakening_ = true;
}

void AudioSource::disabled() {
    awakening_ = false;
    if (!system_) return;
    stop();
    system_->remove(*this);
}

// With a volume of 0.5, a master volume of 0.8 and a bus volume of 0.5, the voice gets 0.2.
VoiceParams AudioSource::params() const {
    VoiceParams p;
    // The player's volume controls scale what the scene asks for.
    p.volume = system_ ? volume * system_->gain(bus) : volume;
    p.pitch = pitch;
    p.loop = loop;
    p.spatial = spatial;
    p.position = transform().position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    p.bus = bus;
    return p;
}

void AudioSource::play() {
    AudioSystem* s = system();
    if (!s || !clip) return;
    if (!isActiveAndEnabled()) {
        Log::warn("an audio source cannot play while it is off: " + object().path());
        return;
    }
    AudioBackend& b = s->backend();
    // The old voice is stopped first because its handle is overwritten next and could not be
    // reached afterwards.
    if (main_) b.stop(main_);
    main_ = b.play(std::static_pointer_cast<const AudioClip>(clip.shared()), params(), s->isPaused());
    // An explicit play counts as the awakening, so the next sync does not start the clip a second
    // time.
    awakening_ = false;
}

void AudioSource::playOneShot(const Asset<AudioClip>& sound) {
    AudioSystem* s = system();
    if (!s || !sound) return;
    if (!isActiveAndEnabled()) {
        Log::warn("an audio source cannot play while it is off: " + object().path());
        return;
    }
    VoiceParams p = params();
    p.loop = false;
    AudioBackend::Voice v =
        s->backend().play(std::static_pointer_cast<const AudioClip>(sound.shared()), p, s->isPaused());
    // A sound that could not start returns kNoVoice and is not kept.
    if (v) oneShots_.push_back(v);
}

void AudioSource::stop() {
    if (!system_) return;
    AudioBackend& b = system_->backend();
    if (main_) b.stop(main_);
    for (AudioBackend::Voice v : oneShots_) b.stop(v);
    main_ = AudioBackend::kNoVoice;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    if (!system_) return false;
    const AudioBackend& b = system_->backend();
    if (main_ && b.isPlaying(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](AudioBackend::Voice v) { return b.isPlaying(v); });
}

void AudioSource::sync(AudioBackend& b) {
    if (awakening_) {
        awakening_ = false;
        // A newcomer destroyed in its first frame (a second music object) never makes a sound.
        bool leaving = isPendingDestroy() || object().isPendingDestroy();
        if (playOnAwake && clip && !leaving && !(main_ && b.isPlaying(main_))) play();
    }
    // Built after the awakening step, so a voice started there is updated in the same pass.
    VoiceParams p = params();
    if (main_) {
        if (b.isPlaying(main_))
            b.update(main_, p);
        else
            main_ = AudioBackend::kNoVoice;
    }
    // One-shots share the source's settings except looping; otherwise a looping source would make
    // them repeat at their first update.
    p.loop = false;
    // The predicate does two jobs in one walk: it drops finished voices and updates the rest.
    std::erase_if(oneShots_, [&](AudioBackend::Voice v) {
        if (!b.isPlaying(v)) return true;
        b.update(v, p);
        return false;
    });
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatial", &AudioSource::spatial)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("bus", &AudioSource::bus);
    t.method("play", &AudioSource::play)
        .method("playOneShot", &AudioSource::playOneShot)
        .method("stop", &AudioSource::stop)
        .method("isPlaying", &AudioSource::isPlaying);
}

}  // namespace engine
