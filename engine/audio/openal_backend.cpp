/*
 * Plays clips through OpenAL by pairing each voice with an AL source from a limited pool and each
 * clip with an AL buffer that is uploaded once. play() fetches the buffer, takes a source, applies
 * the settings and records both in a slot; release() undoes this and returns the source to the
 * pool. Voices end by stop(), by being stolen for a newer one, or in advance(), which collects the
 * finished. Callers may therefore hold ids that no longer exist, and lookups treat those as
 * silent.
 */
#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Enough for a busy moment (a shot, its echoes, cases, hits, music); beyond it the oldest
// one-shot gives way.
constexpr int kMaxSources = 48;

// Our world is left-handed (+Z forward), OpenAL's right-handed (-Z forward).
void toAl(const Vec3& v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // A point 3 units ahead, (0, 0, 3), becomes (0, 0, -3).
    out[2] = -v.z;
}

ALCdevice* dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(const std::string& device, std::string& error) {
    ALCdevice* d = alcOpenDevice(device.empty() ? nullptr : device.c_str());
    if (!d) {
        error =
            device.empty() ? "no sound device opens" : "the sound device \"" + device + "\" does not open";
        return nullptr;
    }
    ALCcontext* c = alcCreateContext(d, nullptr);
    if (!c || !alcMakeContextCurrent(c)) {
        error = "the sound device opens but takes no context";
        // The context can exist and still fail to become current; it has to go before its device
        // is closed.
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        return nullptr;
    }
    const ALCchar* name = alcGetString(d, ALC_DEVICE_SPECIFIER);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(d, c, name ? name : "default"));
}

OpenAlBackend::OpenAlBackend(void* device, void* context, std::string deviceName)
    : device_(device), context_(context), deviceName_(std::move(deviceName)) {}

OpenAlBackend::~OpenAlBackend() {
    // AL calls act on the current context, so ours is made current before the clean-up. Sources go
    // before buffers, because AL refuses to delete a buffer that a source still uses.
    alcMakeContextCurrent(ctx(context_));
    for (auto& [id, slot] : voices_) {
        alSourceStop(slot.source);
        alDeleteSources(1, &slot.source);
    }
    for (unsigned s : freeSources_) alDeleteSources(1, &s);
    for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.second);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(context_));
    alcCloseDevice(dev(device_));
}

void OpenAlBackend::checkErrors(const char* what) {
    // Reading the error also clears it, so this comes before the early return; otherwise
    // takeSource() could take an old error for its own.
    ALenum e = alGetError();
    if (e == AL_NO_ERROR || reportedError_) return;
    reportedError_ = true;  // once: a broken device would otherwise flood the log every frame
    const ALchar* text = alGetString(e);
    Log::error(std::string("sound: ") + what + " failed: " + (text ? text : "unknown error"));
}

// Uploads the clip's samples on first use and hands out the same buffer afterwards. Buffers stay
// until the backend is destroyed.
unsigned OpenAlBackend::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.second;
    ALuint b = 0;
    alGenBuffers(1, &b);
    const auto& pcm = clip->samples();
    alBufferData(b, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(pcm[0])), clip->sampleRate());
    checkErrors("loading a sound");
    // The clip is kept with its buffer, so the key can never be reused by another clip.
    buffers_.emplace(clip.get(), std::make_pair(clip, b));
    return b;
}

// Tries a free source, then a new one while under the limit, then a stolen one. Gives 0 when
// nothing is left to steal because the remaining voices loop.
unsigned OpenAlBackend::takeSource() {
    if (!freeSources_.empty()) {
        unsigned s = freeSources_.back();
        freeSources_.pop_back();
        return s;
    }
    if (sourceCount_ < kMaxSources) {
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() == AL_NO_ERROR) {
            ++sourceCount_;
            return s;
        }
    }
    // Steal from the oldest voice that does not loop (music and ambience keep theirs).
    for (auto it = voices_.begin(); it != voices_.end(); ++it)
        if (!it->second.loop) {
            // Voice ids grow and the map is sorted by them, so the first match is the oldest.
            // release() puts its source at the back of the free list, where the next line picks it
            // up.
            release(it);
            unsigned s = freeSources_.back();
            freeSources_.pop_back();
            return s;
        }
    return 0;
}

void OpenAlBackend::release(std::map<Voice, Slot>::iterator it) {
    ALuint s = it->second.source;
    alSourceStop(s);
    // Detaches the buffer, so a source waiting in the pool holds on to no sound.
    alSourcei(s, AL_BUFFER, 0);
    freeSources_.push_back(s);
    voices_.erase(it);
}

// Sets the placement in both branches, since a source from the pool still carries the values of
// its last voice.
void OpenAlBackend::apply(unsigned source, const VoiceParams& p) {
    alSourcef(source, AL_GAIN, std::clamp(p.volume, 0.0f, 1.0f));
    // AL takes only a pitch above zero, so 0 becomes 0.01: very slow, but not stopped.
    alSourcef(source, AL_PITCH, std::clamp(p.pitch, 0.01f, 8.0f));
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    if (p.spatial) {
        float pos[3];
        toAl(p.position, pos);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(source, AL_POSITION, pos);
        // Full volume up to this distance, then reference / distance: with a minDistance of 2, a
        // source 8 units away is heard at 2 / 8 = 0.25. The fall-off ends at the maximum distance,
        // which is kept from dropping below minDistance.
        alSourcef(source, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.01f));
        alSourcef(source, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
        alSourcef(source, AL_ROLLOFF_FACTOR, 1);
    } else {
        // Sits on the listener itself with no fall-off, so it sounds the same wherever the
        // listener goes.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    }
}

AudioBackend::Voice OpenAlBackend::play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
                                        bool paused) {
    if (!clip || clip->samples().empty()) return kNoVoice;
    unsigned buffer = bufferFor(clip);
    unsigned source = takeSource();
    if (!source) return kNoVoice;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    apply(source, params);
    if (!paused) alSourcePlay(source);
    checkErrors("playing a sound");
    Voice v = next_++;
    // A voice started during the pause is marked held: its AL source has not been played yet, and
    // isPlaying() would otherwise report it as ended.
    voices_[v] = Slot{source, std::move(clip), params.loop, paused};
    return v;
}

void OpenAlBackend::update(Voice voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.loop = params.loop;
    apply(it->second.source, params);
}

void OpenAlBackend::stop(Voice voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) release(it);
}

bool OpenAlBackend::isPlaying(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    if (it->second.held) return true;
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlBackend::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (auto& [id, slot] : voices_) {
        if (paused) {
            ALint state = 0;
            alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
            // A voice that has already finished must not be held, or resuming would play it again
            // from the start.
            if (state == AL_PLAYING) {
                alSourcePause(slot.source);
                slot.held = true;
            }
        } else if (slot.held) {
            // Continues a paused source where it was and starts one that was never played from its
            // beginning.
            alSourcePlay(slot.source);
            slot.held = false;
        }
    }
    checkErrors(paused ? "pausing the sound" : "resuming the sound");
}

void OpenAlBackend::setListener(const Vec3& position, const Vec3& forward, const Vec3& up) {
    float pos[3], orientation[6];
    toAl(position, pos);
    // AL wants six floats, the forward vector followed by the up vector.
    toAl(forward, orientation);
    toAl(up, orientation + 3);
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, orientation);
}

// The device keeps its own time, so the frame time is not used; this only collects finished
// voices.
void OpenAlBackend::advance(float) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        // Taken first, because release() erases the entry and makes `it` invalid.
        auto next = std::next(it);
        if (!it->second.held) {
            ALint state = 0;
            alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) release(it);
        }
        it = next;
    }
    checkErrors("updating the sound");
}

unsigned OpenAlBackend::sourceOf(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.source;
}

}  // namespace engine
