/*
 * Small building blocks for synthesizing mono sound: a noise source, filters, envelopes, struck
 * and sustained tones, and tools that mix and finish buffers. Generators such as thump and ring
 * multiply a waveform by an envelope sample by sample. Pluck and Saws keep their state between
 * calls to next, so a caller can draw a note piecemeal, and pluck and saws collect the same
 * samples into a buffer. Times are in seconds, and filters carry history from one sample to the
 * next, so samples must be processed in order.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

// Twelve semitones double the frequency: note 69 is 440 Hz and 81 is 880 Hz. Fractions give
// pitches in between.
float noteHz(float midiNote) {
    return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f);
}

float Noise::uniform() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // A float holds 24 bits exactly, so dropping the low 8 keeps the result below 1 instead of
    // rounding up to it. A state of 0 would stay 0 for good.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

float Noise::white() {
    return uniform() * 2.0f - 1.0f;
}

void Biquad::set(Type type, float hz, float q) {
    // Keeps the cutoff below half the sample rate; the floor on q below avoids dividing by zero.
    hz = std::clamp(hz, 10.0f, kRate * 0.49f);
    float w0 = 2 * kPi * hz / kRate;
    float c = std::cos(w0);
    float alpha = std::sin(w0) / (2 * std::max(q, 0.05f));
    float b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
        case Type::LowPass:
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
            a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
            a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
        case Type::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
    }
    // Dividing by a0 here saves process a division per sample. The history is left alone, so a
    // filter can be retuned in mid-sound.
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Biquad::process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must be saved before the newer one overwrites it.
    x2_ = x1_, x1_ = x;
    y2_ = y1_, y1_ = y;
    return y;
}

void OnePole::set(float hz) {
    a_ = 1 - std::exp(-2 * kPi * std::clamp(hz, 1.0f, kRate * 0.49f) / kRate);
}

float strike(float t, float attack, float tau) {
    if (t < 0) return 0;
    // An attack of 0 skips this division and starts at full level.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// length includes the attack and release comes on top: with length 0.1 and release 0.08 the level
// at 0.14 s is 0.5.
float hold(float t, float attack, float length, float release) {
    if (t < 0) return 0;
    float up = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    if (t <= length) return up;
    return up * std::max(0.0f, 1 - (t - length) / release);
}

Buffer noiseBurst(Noise& noise, float seconds, Biquad::Type type, float hz, float q, float attack,
                  float tau) {
    Buffer out(sampleCount(seconds));
    Biquad f(type, hz, q);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = f.process(noise.white()) * strike(timeAt(i), attack, tau);
    return out;
}

Buffer thump(float seconds, float startHz, float endHz, float glide, float tau) {
    Buffer out(sampleCount(seconds));
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = timeAt(i);
        float hz = endHz + (startHz - endHz) * std::exp(-t / glide);
        // Summing steps keeps the wave unbroken while the pitch glides. From 300 to 160 Hz with a
        // glide of 0.01 it has reached about 211 Hz after 0.01 s.
        phase += 2 * kPi * hz / kRate;
        out[i] = std::sin(phase) * strike(t, 0.0008f, tau);
    }
    return out;
}

Buffer ring(Noise& noise, float seconds, float hz, const std::vector<float>& ratios, float tau) {
    Buffer out(sampleCount(seconds));
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        float f = hz * ratios[k] * noise.range(0.995f, 1.005f);
        // Partials near half the sample rate would fold back as false tones. A skipped one has
        // used one draw, not three, which shifts the noise after it.
        if (f >= kRate * 0.45f) continue;
        float amp = std::pow(static_cast<float>(k + 1), -0.7f) * noise.range(0.6f, 1.0f);
        // Higher partials die sooner: the fourth has tau / 2.8.
        float partTau = tau / (1 + 0.6f * static_cast<float>(k));
        float phase = noise.range(0, 2 * kPi);
        float step = 2 * kPi * f / kRate;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] +=
                amp * std::sin(phase + step * static_cast<float>(i)) * strike(timeAt(i), 0.0004f, partTau);
    }
    return out;
}

Pluck::Pluck(Noise& noise, float hz, float seconds, float brightness) : frames_(sampleCount(seconds)) {
    // The averaging in the loop delays by `blend` samples and the all-pass by `frac`; together
    // with the whole samples of the line they make one period.
    blend_ = 0.1f + 0.4f * (1 - std::clamp(brightness, 0.0f, 1.0f));
    float period = kRate / hz - blend_;
    // Subtracting a half before truncating leaves the all-pass a delay of 0.5 to 1.5 samples,
    // except where the minimum of 2 applies.
    int n = std::max(2, static_cast<int>(period - 0.5f));
    float frac = period - static_cast<float>(n);
    c_ = (1 - frac) / (1 + frac);
    // The loop runs about hz * seconds times, so this gain per pass brings the note down to a
    // thousandth by its end.
    loopGain_ = std::pow(0.001f, 1.0f / (hz * std::max(seconds, 0.05f)));
    line_.resize(static_cast<std::size_t>(n));
    OnePole shape(hz * (2 + 10 * brightness));
    for (float& x : line_) x = shape.process(noise.white());
    fade_ = std::min(frames_, sampleCount(0.01f));
}

float Pluck::next() {
    if (done_ >= frames_) return 0;
    float s = line_[at_];
    float avg = (1 - blend_) * s + blend_ * prev_;
    prev_ = s;
    float ap = c_ * avg + apIn_ - c_ * apOut_;
    apIn_ = avg, apOut_ = ap;
    // Written back where it was read, so this value is heard again one trip round the line later,
    // softer and duller.
    line_[at_] = ap * loopGain_;
    if (++at_ == line_.size()) at_ = 0;
    // A short fade so the end is silent.
    const std::size_t left = frames_ - 1 - done_++;
    return left < fade_ ? s * static_cast<float>(left) / static_cast<float>(fade_) : s;
}

Buffer pluck(Noise& noise, float hz, float seconds, float brightness) {
    Pluck p(noise, hz, seconds, brightness);
    Buffer out(p.frames());
    for (float& s : out) s = p.next();
    return out;
}

Buffer chime(float hz, float seconds, float tau) {
    struct Partial {
        float ratio, amp, tauScale;
    };
    // Apart from the octave, the ratios are those of a free metal bar, which do not line up as
    // harmonics and so sound like a bell.
    const Partial partials[] = {
        {1, 1, 1}, {2, 0.25f, 0.5f}, {2.76f, 0.14f, 0.3f}, {5.4f, 0.06f, 0.15f}, {8.93f, 0.03f, 0.1f}};
    Buffer out(sampleCount(seconds));
    for (const Partial& p : partials) {
        float f = hz * p.ratio;
        if (f >= kRate * 0.45f) continue;
        float step = 2 * kPi * f / kRate;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] +=
                p.amp * std::sin(step * static_cast<float>(i)) * strike(timeAt(i), 0.002f, tau * p.tauScale);
    }
    return out;
}

namespace {
// A saw with its step smoothed over one sample either side, so high notes do not alias.
float polyBlepSaw(float phase, float step) {
    // phase runs from 0 to 1 and step is its advance per sample. The corrections pull both sides
    // of the jump to 0: at phase 0 the raw -1 gains 1, and just below 1 the raw 1 loses 1.
    float v = 2 * phase - 1;
    if (phase < step) {
        float t = phase / step;
        v -= t + t - t * t - 1;
    } else if (phase > 1 - step) {
        float t = (phase - 1) / step;
        v -= t * t + t + t + 1;
    }
    return v;
}
}  // namespace

Saws::Saws(float hz, float seconds, float attack, float release, float cutoffHz, float detuneCents)
    : seconds_(seconds),
      attack_(attack),
      release_(release),
      frames_(sampleCount(seconds + release)),
      lp_(Biquad::Type::LowPass, cutoffHz, 0.8f) {
    // One saw goes up by the detuning and the other down, so they drift apart by twice detuneCents
    // and beat slowly.
    float ratio = std::pow(2.0f, detuneCents / 1200);
    steps_[0] = hz * ratio / kRate;
    steps_[1] = hz / ratio / kRate;
}

float Saws::next() {
    if (done_ >= frames_) return 0;
    float v = 0;
    for (int k = 0; k < 2; ++k) {
        v += polyBlepSaw(phases_[k], steps_[k]);
        phases_[k] += steps_[k];
        // Subtracting 1 rather than resetting to 0 keeps the overshoot, and with it the pitch.
        if (phases_[k] >= 1) phases_[k] -= 1;
    }
    return lp_.process(v * 0.5f) * hold(timeAt(done_++), attack_, seconds_, release_);
}

Buffer saws(float hz, float seconds, float attack, float release, float cutoffHz, float detuneCents) {
    Saws w(hz, seconds, attack, release, cutoffHz, detuneCents);
    Buffer out(w.frames());
    for (float& s : out) s = w.next();
    return out;
}

void mix(Buffer& dst, const Buffer& src, float atSeconds, float gain) {
    std::size_t start = sampleCount(std::max(0.0f, atSeconds));
    // Grows dst rather than cutting src short. src must not be dst itself, since the resize would
    // change both.
    if (dst.size() < start + src.size()) dst.resize(start + src.size());
    for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

void mixWrapped(Buffer& dst, const Buffer& src, float atSeconds, float gain) {
    if (dst.empty()) return;
    // What runs past the end lands at the start and the length stays as it is, so a loop's tails
    // carry over its seam.
    std::size_t at = sampleCount(std::max(0.0f, atSeconds)) % dst.size();
    for (float s : src) {
        dst[at] += s * gain;
        if (++at == dst.size()) at = 0;
    }
}

Reverb::Reverb(float room, float damping, int spread)
    : feedback_(0.7f + 0.28f * std::clamp(room, 0.0f, 1.0f)), damping_(std::clamp(damping, 0.0f, 1.0f)) {
    for (int length : {1116, 1188, 1277, 1356, 1422, 1491})
        combs_.push_back(Comb{std::vector<float>(static_cast<std::size_t>(length + spread))});
    for (int length : {556, 441, 341})
        allPasses_.push_back(AllPass{std::vector<float>(static_cast<std::size_t>(length + spread))});
}

float Reverb::process(float x) {
    // At a feedback of 0.98 a comb can build a steady input up 50 times, so the input is scaled
    // down first.
    float in = x * 0.02f;
    float out = 0;
    for (Comb& c : combs_) {
        float y = c.line[c.at];
        // Averages with the previous value inside the loop, so high frequencies fade faster on
        // each pass.
        c.store = y * (1 - damping_) + c.store * damping_;
        c.line[c.at] = in + c.store * feedback_;
        if (++c.at == c.line.size()) c.at = 0;
        out += y;
    }
    for (AllPass& a : allPasses_) {
        float y = a.line[a.at];
        a.line[a.at] = out + y * 0.5f;
        if (++a.at == a.line.size()) a.at = 0;
        out = y - out;
    }
    return out;
}

void addReverb(Buffer& buffer, float room, float damping, float wet) {
    Reverb r(room, damping);
    // Adds to the dry sound without lengthening the buffer, so whatever rings past the end is
    // lost.
    for (float& s : buffer) s += wet * r.process(s);
}

void normalize(Buffer& buffer, float peak) {
    float top = 0;
    for (float s : buffer) top = std::max(top, std::fabs(s));
    // Silence is left as it is rather than divided by zero. Quiet sounds are raised as well as
    // loud ones lowered.
    if (top <= 0) return;
    float g = peak / top;
    for (float& s : buffer) s *= g;
}

void softClip(Buffer& buffer, float drive) {
    float norm = std::tanh(drive);
    // Dividing by norm maps 1 to 1. With drive 2 an input of 0.5 becomes about 0.79, and louder
    // input levels off near 1.04; drive must not be 0.
    for (float& s : buffer) s = std::tanh(s * drive) / norm;
}

}  // namespace engine::synth
