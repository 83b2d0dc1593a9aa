/*
 * Fills mono sample buffers from a few parameters, then combines and finishes them. A generator
 * sizes its buffer with sampleCount, computes a wave or filtered noise per sample and multiplies
 * it by the strike or hold envelope at timeAt(i); pluck instead decays through its own loop. The
 * buffers can then be layered with mix or mixWrapped, and addReverb, normalize and softClip rework
 * a buffer in place. A Noise is passed by reference and advances with each draw, so adding or
 * reordering draws changes what is later made from the same generator.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

float noteHz(float midiNote) {
    return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f);
}

float Noise::uniform() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

float Noise::white() {
    return uniform() * 2.0f - 1.0f;
}

void Biquad::set(Type type, float hz, float q) {
    // Staying under half the sample rate keeps w0 below pi, so its sine and alpha are positive and
    // a0 is above 1.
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
    // Dividing by a0 here spares process a division per sample. The stored inputs and outputs are
    // left alone, so retuning in the middle of a sound carries on from the old history.
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Biquad::process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x;
    y2_ = y1_, y1_ = y;
    return y;
}

void OnePole::set(float hz) {
    a_ = 1 - std::exp(-2 * kPi * std::clamp(hz, 1.0f, kRate * 0.49f) / kRate);
}

float strike(float t, float attack, float tau) {
    if (t < 0) return 0;
    // An attack of 0 never reaches this division: t = 0 falls through to exp(0) = 1.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

float hold(float t, float attack, float length, float release) {
    if (t < 0) return 0;
    float up = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    if (t <= length) return up;
    // The fall multiplies `up`, so a note shorter than its attack starts its release from the
    // level it had reached, without a jump. With length 1 and release 0.5, t = 1.25 gives half.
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
        // The pitch changes with each sample, so the phase is summed step by step; sin(2 * kPi *
        // hz * t) would sweep wrongly as hz moves.
        phase += 2 * kPi * hz / kRate;
        out[i] = std::sin(phase) * strike(t, 0.0008f, tau);
    }
    return out;
}

Buffer ring(Noise& noise, float seconds, float hz, const std::vector<float>& ratios, float tau) {
    Buffer out(sampleCount(seconds));
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        float f = hz * ratios[k] * noise.range(0.995f, 1.005f);
        // Partials near half the sample rate would alias. A skipped one has used one draw instead
        // of three, which shifts the random values of those after it.
        if (f >= kRate * 0.45f) continue;
        float amp = std::pow(static_cast<float>(k + 1), -0.7f) * noise.range(0.6f, 1.0f);
        float partTau = tau / (1 + 0.6f * static_cast<float>(k));
        float phase = noise.range(0, 2 * kPi);
        float step = 2 * kPi * f / kRate;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] +=
                amp * std::sin(phase + step * static_cast<float>(i)) * strike(timeAt(i), 0.0004f, partTau);
    }
    return out;
}

Buffer pluck(Noise& noise, float hz, float seconds, float brightness) {
    Buffer out(sampleCount(seconds));
    // The averaging in the loop delays by `blend` samples and the all-pass by `frac`; together
    // with the whole samples of the line they make one period.
    float blend = 0.1f + 0.4f * (1 - std::clamp(brightness, 0.0f, 1.0f));
    float period = kRate / hz - blend;
    // Above the floor of 2, taking off 0.5 leaves frac between 0.5 and 1.5, which keeps c between
    // -0.2 and 1/3 and the all-pass stable. At 441 Hz and brightness 1, period is 99.9, n is 99,
    // frac 0.9 and c about 0.053.
    int n = std::max(2, static_cast<int>(period - 0.5f));
    float frac = period - static_cast<float>(n);
    float c = (1 - frac) / (1 + frac);
    // One trip round the loop lasts one period, so hz * seconds trips bring the level down to
    // 0.001, or -60 dB.
    float loopGain = std::pow(0.001f, 1.0f / (hz * std::max(seconds, 0.05f)));
    std::vector<float> line(static_cast<std::size_t>(n));
    OnePole shape(hz * (2 + 10 * brightness));
    for (float& s : line) s = shape.process(noise.white());
    std::size_t at = 0;
    float prev = 0, apIn = 0, apOut = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float s = line[at];
        out[i] = s;
        float avg = (1 - blend) * s + blend * prev;
        prev = s;
        float ap = c * avg + apIn - c * apOut;
        apIn = avg, apOut = ap;
        line[at] = ap * loopGain;
        if (++at == line.size()) at = 0;
    }
    // A short fade so the end of the buffer is silent.
    std::size_t fade = std::min(out.size(), sampleCount(0.01f));
    for (std::size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return out;
}

Buffer chime(float hz, float seconds, float tau) {
    struct Partial {
        float ratio, amp, tauScale;
    };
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
    // The two corrections meet at the wrap: phase 0 gives -1 + 1 and a phase just under 1 gives 1
    // - 1, so the jump passes through 0.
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

Buffer saws(float hz, float seconds, float attack, float release, float cutoffHz, float detuneCents) {
    float total = seconds + release;
    Buffer out(sampleCount(total));
    float ratio = std::pow(2.0f, detuneCents / 1200);
    float steps[2] = {hz * ratio / kRate, hz / ratio / kRate};
    float phases[2] = {0, 0.37f};
    Biquad lp(Biquad::Type::LowPass, cutoffHz, 0.8f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float v = 0;
        for (int k = 0; k < 2; ++k) {
            v += polyBlepSaw(phases[k], steps[k]);
            phases[k] += steps[k];
            if (phases[k] >= 1) phases[k] -= 1;
        }
        out[i] = lp.process(v * 0.5f) * hold(timeAt(i), attack, seconds, release);
    }
    return out;
}

void mix(Buffer& dst, const Buffer& src, float atSeconds, float gain) {
    std::size_t start = sampleCount(std::max(0.0f, atSeconds));
    if (dst.size() < start + src.size()) dst.resize(start + src.size());
    for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

void mixWrapped(Buffer& dst, const Buffer& src, float atSeconds, float gain) {
    if (dst.empty()) return;
    // The remainder folds late starts back: 120 samples into a 100-sample loop lands at 20. The
    // empty check has to come first, since a remainder by 0 is undefined.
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
    float in = x * 0.02f;
    float out = 0;
    for (Comb& c : combs_) {
        float y = c.line[c.at];
        c.store = y * (1 - damping_) + c.store * damping_;
        c.line[c.at] = in + c.store * feedback_;
        if (++c.at == c.line.size()) c.at = 0;
        out += y;
    }
    // The combs run side by side and are summed, while the all-passes run in series, each taking
    // the output of the one before.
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
    // The buffer keeps its length, so the tail needs silence already present at the end of the
    // sound or it is cut off.
    for (float& s : buffer) s += wet * r.process(s);
}

void normalize(Buffer& buffer, float peak) {
    float top = 0;
    for (float s : buffer) top = std::max(top, std::fabs(s));
    if (top <= 0) return;
    float g = peak / top;
    for (float& s : buffer) s *= g;
}

void softClip(Buffer& buffer, float drive) {
    // Dividing by tanh(drive) maps 1 to 1: with drive 2, 0.5 becomes 0.76 / 0.96, about 0.79. The
    // drive must not be 0, which would divide 0 by 0.
    float norm = std::tanh(drive);
    for (float& s : buffer) s = std::tanh(s * drive) / norm;
}

}  // namespace engine::synth
