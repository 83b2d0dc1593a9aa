#pragma once
// Sound through OpenAL: one AL source per playing voice (from a small pool), one AL buffer per
// clip, an inverse-distance fall-off for voices placed in the world.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class OpenAlBackend : public AudioBackend {
  public:
    // Opens `device` (empty: the system's default). Null, with the reason, when none opens.
    static std::unique_ptr<OpenAlBackend> open(const std::string& device, std::string& error);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    const char* name() const override { return "OpenAL"; }
    Voice play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, bool paused) override;
    void update(Voice voice, const VoiceParams& params) override;
    void stop(Voice voice) override;
    bool isPlaying(Voice voice) const override;
    void setPaused(bool paused) override;
    void setListener(const Vec3& position, const Vec3& forward, const Vec3& up) override;
    void setMusicDucked(bool) override {}
    void advance(float realSeconds) override;

    // The AL source behind a voice (0 when there is none), for tests of what reaches the device.
    unsigned sourceOf(Voice voice) const;
    const std::string& deviceName() const { return deviceName_; }

  private:
    OpenAlBackend(void* device, void* context, std::string deviceName);
    struct Slot {
        unsigned source = 0;
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        bool held = false;  // paused by the global pause, or started while it was on
    };
    unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);
    unsigned takeSource();
    void release(std::map<Voice, Slot>::iterator it);
    void apply(unsigned source, const VoiceParams& params);
    void checkErrors(const char* what);

    void* device_;
    void* context_;
    std::string deviceName_;
    std::map<Voice, Slot> voices_;
    std::vector<unsigned> freeSources_;
    int sourceCount_ = 0;
    std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, unsigned>> buffers_;
    bool paused_ = false;
    bool reportedError_ = false;
    Voice next_ = 1;
};

}  // namespace engine
