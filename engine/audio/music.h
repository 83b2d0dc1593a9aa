#pragma once
// The background music, played as it is made: 8 bars at 100 beats a minute (A minor, F, C and G
// twice, with a melody the second time) from a score of a few hundred notes, each note a small
// voice that sounds while it lasts, through a room per channel. Nothing longer than a drum hit
// is ever held, and because the notes and the room simply run on from one pass into the next,
// the loop comes round without a seam.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/sound_stream.h"
#include "engine/audio/synth.h"

namespace engine {

class Music : public SoundStream {
  public:
    static constexpr float kBeat = 0.6f;
    static constexpr int kBars = 8;
    static constexpr float kLoopSeconds = kBars * 4 * kBeat;
    static constexpr int kChannels = 2;

    Music();
    ~Music() override;
    // Stereo frames at synth::kRate.
    void read(float* out, std::size_t frames) override;

    struct Note;
    struct Voice;

  private:
    std::vector<Note> score_;  // by start
    std::size_t nextNote_ = 0;
    std::size_t loopFrame_ = 0;
    std::vector<std::unique_ptr<Voice>> sounding_;
    synth::Buffer kick_, snare_, hat_;
    synth::Reverb rooms_[kChannels];
};

}  // namespace engine
