/*
 * Plays a finished stereo mix through OpenAL from a small set of reused buffers. Opening makes the
 * device, context, source and buffers in that order. Starting renders and queues the first buffers
 * on the caller's thread, then leaves the source to a streaming thread that refills whatever the
 * device has played. The mutex covers the stop flag and the error text, not the OpenAL calls, so
 * the destructor has to join the thread before it frees what the thread uses.
 */
#include "engine/audio/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

ALCdevice* dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::open(const std::string& device, int sampleRate,
                                                 std::string& error) {
    ALCdevice* d = alcOpenDevice(device.empty() ? nullptr : device.c_str());
    if (!d) {
        error =
            device.empty() ? "no sound device opens" : "the sound device \"" + device + "\" does not open";
        return nullptr;
    }
    // The mix arrives finished and limited: the device should neither limit it again nor place
    // it around a virtual head. It plays one stereo stream and no effects, so the context is asked
    // for one stereo source and no effect sends (each send costs room in every voice it keeps).
    std::vector<ALCint> attributes = {ALC_FREQUENCY,      sampleRate, ALC_MONO_SOURCES,        0,
                                      ALC_STEREO_SOURCES, 1,          ALC_MAX_AUXILIARY_SENDS, 0};
    if (alcIsExtensionPresent(d, "ALC_SOFT_output_limiter"))
        attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
    if (alcIsExtensionPresent(d, "ALC_SOFT_HRTF"))
        attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    // OpenAL reads the list as pairs up to a zero, so optional pairs must be added before this.
    attributes.push_back(0);
    ALCcontext* c = alcCreateContext(d, attributes.data());
    if (!c || !alcMakeContextCurrent(c)) {
        error = "the sound device opens but takes no context";
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        return nullptr;
    }
    const ALCchar* name = alcGetString(d, ALC_DEVICE_SPECIFIER);
    // From here the object owns the device and context: the failing return below frees both
    // through its destructor, where deleting buffers named 0 does nothing.
    std::unique_ptr<OpenAlOutput> out(new OpenAlOutput(d, c, name ? name : "default", sampleRate));
    alGenSources(1, &out->source_);
    alGenBuffers(kBuffers, out->buffers_);
    if (alGetError() != AL_NO_ERROR) {
        error = "the sound device opens but gives no source to play on";
        return nullptr;
    }
    alSourcei(out->source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(out->source_, AL_ROLLOFF_FACTOR, 0);
    if (alIsExtensionPresent("AL_SOFT_direct_channels"))
        alSourcei(out->source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    out->float32_ = alIsExtensionPresent("AL_EXT_FLOAT32");
    return out;
}

OpenAlOutput::OpenAlOutput(void* device, void* context, std::string deviceName, int sampleRate)
    : device_(device), context_(context), deviceName_(std::move(deviceName)), sampleRate_(sampleRate) {}

OpenAlOutput::~OpenAlOutput() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    alcMakeContextCurrent(ctx(context_));
    if (source_) {
        alSourceStop(source_);
        // Detaches the queue first, since OpenAL refuses to delete a buffer that a source still
        // holds.
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
    alDeleteBuffers(kBuffers, buffers_);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(context_));
    alcCloseDevice(dev(device_));
}

void OpenAlOutput::start(Render render) {
    render_ = std::move(render);
    // Filling before playing gives the device a full queue from the start. Call start once:
    // assigning over a running std::thread ends the program.
    for (unsigned b : buffers_) fill(b);
    alSourceQueueBuffers(source_, kBuffers, buffers_);
    alSourcePlay(source_);
    thread_ = std::thread([this] { run(); });
}

void OpenAlOutput::fill(unsigned buffer) {
    std::vector<float> mix(kBufferFrames * 2);
    render_(mix.data(), kBufferFrames);
    const auto bytes = [](const auto& v) { return static_cast<ALsizei>(v.size() * sizeof(v[0])); };
    if (float32_) {
        alBufferData(buffer, AL_FORMAT_STEREO_FLOAT32, mix.data(), bytes(mix), sampleRate_);
        return;
    }
    std::vector<std::int16_t> pcm(mix.size());
    // Clamped first, because a louder sample would not fit 16 bits: 1.5 becomes 32767 and -1.5
    // becomes -32767.
    for (std::size_t i = 0; i < mix.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(), bytes(pcm), sampleRate_);
}

std::string OpenAlOutput::takeError() {
    std::lock_guard lock(mutex_);
    if (errorTaken_ || error_.empty()) return {};
    errorTaken_ = true;  // once: a broken device would otherwise flood the log
    return error_;
}

void OpenAlOutput::run() {
    // A quarter of a buffer's length: often enough never to leave the device waiting.
    const auto nap =
        std::chrono::microseconds(1'000'000 * kBufferFrames / 4 / static_cast<std::size_t>(sampleRate_));
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Rendering and device calls run unlocked, so takeError does not hold up its caller for
        // the length of a mix.
        lock.unlock();
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0; --processed) {
            ALuint b = 0;
            alSourceUnqueueBuffers(source_, 1, &b);
            fill(b);
            alSourceQueueBuffers(source_, 1, &b);
        }
        ALint state = 0;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        // A source stops when its queue runs dry. The refill above comes first so that the restart
        // has new sound to play.
        if (state != AL_PLAYING) {
            ++underruns_;
            alSourcePlay(source_);
        }
        ALenum e = alGetError();
        lock.lock();
        // Only the first error is kept; error_ is not cleared afterwards, so later ones are
        // dropped.
        if (e != AL_NO_ERROR && error_.empty()) {
            const ALchar* text = alGetString(e);
            error_ = std::string("sound: streaming to the device failed: ") + (text ? text : "unknown error");
        }
        // At 48000 Hz the nap is 128000000 / 48000 = 2666 microseconds, against about 10.7 ms of
        // sound per buffer. The predicate also catches a stop that was set before the wait began.
        wake_.wait_for(lock, nap, [this] { return stopping_; });
    }
}

}  // namespace engine
