#pragma once
// Building blocks for the sounds the game synthesizes at start-up: noise, oscillators,
// envelopes, filters, a plucked string, a bell, a reverb and a few mixing helpers. Everything is
// mono float at kRate unless said otherwise, and deterministic: the same calls give the same
// samples on every machine.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::synth {

inline constexpr int kRate = 44100;
inline constexpr float kPi = 3.14159265358979f;

using Buffer = std::vector<float>;

inline std::size_t sampleCount(float seconds) {
    return static_cast<std::size_t>(seconds * kRate + 0.5f);
}
inline float timeAt(std::size_t i) {
    return static_cast<float>(i) / kRate;
}

// Frequency of a note, A4 = 69 = 440 Hz.
float noteHz(float midiNote);

// White noise from a small fixed generator.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float white();    // -1..1
    float uniform();  // 0..1
    float range(float a, float b) { return a + (b - a) * uniform(); }

  private:
    std::uint32_t state_;
};

// Second-order filter (the usual cookbook forms); coefficients may change while running.
class Biquad {
  public:
    enum class Type { LowPass, HighPass, BandPass };
    Biquad() = default;
    Biquad(Type type, float hz, float q) { set(type, hz, q); }
    void set(Type type, float hz, float q);
    float process(float x);

  private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// First-order low-pass, for gentle smoothing and damping.
class OnePole {
  public:
    explicit OnePole(float hz = 1000) { set(hz); }
    void set(float hz);
    float process(float x) { return z_ += a_ * (x - z_); }

  private:
    float a_ = 1, z_ = 0;
};

// The shape of most struck things: up to 1 over `attack` seconds, then exp(-t / tau).
float strike(float t, float attack, float tau);
// Attack, hold at 1, release: a held note of `length` seconds.
float hold(float t, float attack, float length, float release);

// A burst of filtered noise with a strike envelope.
Buffer noiseBurst(Noise& noise, float seconds, Biquad::Type type, float hz, float q, float attack, float tau);
// A sine whose pitch falls from `startHz` to `endHz` with time constant `glide`: kicks, thumps.
Buffer thump(float seconds, float startHz, float endHz, float glide, float tau);
// Struck metal: decaying partials at `hz` times each ratio, higher ones dying faster.
Buffer ring(Noise& noise, float seconds, float hz, const std::vector<float>& ratios, float tau);
// A plucked string (a delay line with a damped loop), `brightness` 0..1, a sample at a time.
class Pluck {
  public:
    Pluck(Noise& noise, float hz, float seconds, float brightness);
    float next();  // 0 once its frames are out
    std::size_t frames() const { return frames_; }

  private:
    std::vector<float> line_;
    std::size_t at_ = 0, done_ = 0, frames_, fade_;
    float blend_, c_, loopGain_, prev_ = 0, apIn_ = 0, apOut_ = 0;
};
Buffer pluck(Noise& noise, float hz, float seconds, float brightness);
// A chime: a sine with a few bell partials and a soft attack.
Buffer chime(float hz, float seconds, float tau);
// A held, slightly detuned pair of saws through a low-pass: pads and brass; `seconds` held, then
// `release` to fade. A sample at a time, or as a buffer.
class Saws {
  public:
    Saws(float hz, float seconds, float attack, float release, float cutoffHz, float detuneCents);
    float next();  // 0 once its frames are out
    std::size_t frames() const { return frames_; }

  private:
    float seconds_, attack_, release_;
    std::size_t frames_, done_ = 0;
    float steps_[2], phases_[2] = {0, 0.37f};
    Biquad lp_;
};
Buffer saws(float hz, float seconds, float attack, float release, float cutoffHz, float detuneCents);

// Mixes `src` into `dst` from `atSeconds` on, growing `dst` as needed.
void mix(Buffer& dst, const Buffer& src, float atSeconds, float gain = 1);
// The same, wrapping past the end of `dst` to its start (for loops).
void mixWrapped(Buffer& dst, const Buffer& src, float atSeconds, float gain = 1);
// A room: a few damped feedback combs and all-passes; `spread` offsets the delays (a second
// channel that sounds like the same room from elsewhere).
class Reverb {
  public:
    Reverb(float room, float damping, int spread = 0);
    float process(float x);

  private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
    float feedback_, damping_;
};
// Adds `wet` of a room's answer to the sound, in place.
void addReverb(Buffer& buffer, float room, float damping, float wet);
// Scales so that the loudest sample is `peak`.
void normalize(Buffer& buffer, float peak);
// A gentle saturation that rounds off peaks instead of clipping them.
void softClip(Buffer& buffer, float drive);

}  // namespace engine::synth
