/*
 * Writes the whole score once in the constructor, then plays it frame by frame in read(). The
 * constructor also makes the three drum hits and sorts the notes by start, because read() walks
 * them with a single cursor. Each note that comes due becomes a Voice, dropped when its next()
 * returns false. Their sum goes through a reverb per side and a tanh curve. Cursor, voices and
 * rooms carry over between calls, so the block size does not change the music.
 */
#include "engine/audio/music.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace engine {

using namespace synth;
using BQ = Biquad::Type;

namespace {

// The loudest the music comes out, after the rounding-off of its peaks (full scale = 1).
constexpr float kOutput = 0.8f;
// Found by playing two whole passes: the peak the room and the rounding-off leave.
constexpr float kPeakBeforeGain = 0.77f;

enum class Instrument { Pad, Bass, Pluck, Lead, Kick, Snare, Hat };

}  // namespace

struct Music::Note {
    Instrument instrument;
    std::size_t at;  // frame of the loop it starts on
    float hz, seconds, gain, pan;
    std::uint32_t seed = 0;
};

// One note while it sounds.
struct Music::Voice {
    float left = 0, right = 0;  // the note's gain on each side
    std::variant<const Buffer*, Saws, Pluck> sound;
    // The lead's own sine.
    float hz = 0, seconds = 0, phase = 0;
    bool lead = false;
    std::size_t done = 0;

    // The next sample; false once the note is over.
    bool next(float& v) {
        // Must come before the visit: a lead never sets `sound`, which then holds its default, a
        // null Buffer pointer.
        if (lead) {
            const float t = timeAt(done++);
            if (t >= seconds + 0.2f) return false;
            // The vibrato, 0.3% at 5 Hz, joins at 0.2 s, when its sine has made one full turn and
            // is back at zero, so the pitch does not jump.
            const float vib = t > 0.2f ? 1 + 0.003f * std::sin(2 * kPi * 5 * t) : 1;
            phase += 2 * kPi * hz * vib / kRate;
            v = (std::sin(phase) + 0.18f * std::sin(3 * phase)) * hold(t, 0.04f, seconds, 0.2f);
            return true;
        }
        return std::visit(
            [&](auto& s) {
                if constexpr (std::is_pointer_v<std::decay_t<decltype(s)>>) {
                    // A drum hit, made once and shared by every beat.
                    if (done >= s->size()) return false;
                    v = (*s)[done++];
                } else {
                    if (done++ >= s.frames()) return false;
                    v = s.next();
                }
                return true;
            },
            sound);
    }
};

Music::Music() : rooms_{Reverb(0.75f, 0.4f, 0), Reverb(0.75f, 0.4f, 23)} {
    Noise n(600);
    kick_ = thump(0.35f, 160, 48, 0.03f, 0.12f);
    snare_ = noiseBurst(n, 0.2f, BQ::BandPass, 1900, 0.8f, 0.001f, 0.06f);
    for (float& s : snare_) s *= 0.5f;
    mix(snare_, thump(0.15f, 220, 180, 0.02f, 0.05f), 0, 0.4f);
    hat_ = noiseBurst(n, 0.05f, BQ::HighPass, 7500, 0.7f, 0.0005f, 0.012f);

    auto note = [&](Instrument i, float at, float hz, float seconds, float gain, float pan) {
        score_.push_back(Note{i, sampleCount(at), hz, seconds, gain, pan});
        // Kept with the note so its pluck is made from the same noise on each pass; the + 1 keeps
        // a draw of 0 from giving seed 0.
        if (i == Instrument::Pluck) score_.back().seed = static_cast<std::uint32_t>(n.uniform() * 1e9f) + 1;
    };
    struct Chord {
        float bass;
        float pad[3];
    };
    const Chord chords[4] = {{33, {57, 60, 64}}, {29, {53, 57, 60}}, {36, {55, 60, 64}}, {31, {55, 59, 62}}};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = chords[bar % 4];
        const float t0 = static_cast<float>(bar) * 4 * kBeat;
        for (int i = 0; i < 3; ++i)
            note(Instrument::Pad, t0, noteHz(c.pad[i]), 4 * kBeat - 0.2f, 0.1f,
                 i == 1 ? 0 : (i ? 0.35f : -0.35f));
        for (float beat : {0.0f, 1.5f, 2.0f, 3.5f})
            note(Instrument::Bass, t0 + beat * kBeat, noteHz(c.bass), 0.3f, 0.35f, 0);
        // Sixteenths up and down the chord, an octave above the pad.
        const int pattern[2][8] = {{0, 1, 2, 3, 2, 1, 0, 1}, {0, 2, 1, 3, 1, 2, 0, 3}};
        for (int step = 0; step < 16; ++step) {
            const int idx = pattern[bar >= 4 ? 1 : 0][step % 8];
            // Index 3 is the chord's lowest pad note two octaves up: over the first chord, 0, 1,
            // 2, 3 give 69, 72, 76, 81.
            const float midi = idx == 3 ? c.pad[0] + 24 : c.pad[idx] + 12;
            note(Instrument::Pluck, t0 + static_cast<float>(step) * kBeat / 4, noteHz(midi), 0.6f,
                 step % 4 == 0 ? 0.14f : 0.1f, step % 2 ? 0.4f : -0.4f);
        }
        for (int beat = 0; beat < 4; ++beat) {
            const float at = t0 + static_cast<float>(beat) * kBeat;
            if (beat % 2 == 0)
                note(Instrument::Kick, at, 0, 0, 0.45f, 0);
            else
                note(Instrument::Snare, at, 0, 0, 0.22f, 0.1f);
            note(Instrument::Hat, at, 0, 0, 0.05f, 0.25f);
            note(Instrument::Hat, at + 0.5f * kBeat, 0, 0, 0.08f, 0.25f);
        }
    }
    struct Tune {
        float midi, beat, beats;
    };
    // Beats count from the start of the loop, so 16 is 9.6 s in. The last note starts at 18 s, is
    // held 1.15 s and has 0.2 s to fade, so it ends about 0.15 s into the next pass.
    const Tune melody[] = {{76, 16, 1.5f},    {74, 17.5f, 0.5f}, {72, 18, 1}, {76, 19, 1},
                           {77, 20, 1.5f},    {76, 21.5f, 0.5f}, {72, 22, 2}, {79, 24, 1},
                           {76, 25, 1},       {72, 26, 1},       {74, 27, 1}, {71, 28, 1.5f},
                           {74, 29.5f, 0.5f}, {71, 30, 2}};
    for (const Tune& m : melody)
        note(Instrument::Lead, m.beat * kBeat, noteHz(m.midi), m.beats * kBeat - 0.05f, 0.16f, 0.05f);
    // read() stops at the first note that is not due, so one out of order would block those behind
    // it.
    std::stable_sort(score_.begin(), score_.end(), [](const Note& a, const Note& b) { return a.at < b.at; });
}

// Defined here because the vectors need Note and Voice complete to destroy them.
Music::~Music() = default;

void Music::read(float* out, std::size_t frames) {
    static const float norm = std::tanh(1.2f);
    const auto loopFrames = sampleCount(kLoopSeconds);
    for (std::size_t i = 0; i < frames; ++i) {
        // Wraps before looking for notes, so those at frame 0 start on the first frame of the new
        // pass.
        if (loopFrame_ == loopFrames) {
            loopFrame_ = 0;
            nextNote_ = 0;
        }
        for (; nextNote_ < score_.size() && score_[nextNote_].at == loopFrame_; ++nextNote_) {
            const Note& n = score_[nextNote_];
            auto v = std::make_unique<Voice>();
            // Equal-power pan: the squares of the two sides add up to the gain squared. A pan of
            // 0.4 gives about 0.55 and 0.84 of the gain.
            v->left = n.gain * std::sqrt(0.5f * (1 - n.pan));
            v->right = n.gain * std::sqrt(0.5f * (1 + n.pan));
            switch (n.instrument) {
                case Instrument::Pad:
                    v->sound = Saws(n.hz, n.seconds, 0.5f, 0.8f, 900, 7);
                    break;
                case Instrument::Bass:
                    v->sound = Saws(n.hz, n.seconds, 0.005f, 0.12f, 320, 4);
                    break;
                case Instrument::Pluck: {
                    Noise noise(n.seed);
                    v->sound = Pluck(noise, n.hz, n.seconds, 0.55f);
                    break;
                }
                case Instrument::Lead:
                    v->lead = true;
                    v->hz = n.hz;
                    v->seconds = n.seconds;
                    break;
                case Instrument::Kick:
                    v->sound = &kick_;
                    break;
                case Instrument::Snare:
                    v->sound = &snare_;
                    break;
                case Instrument::Hat:
                    v->sound = &hat_;
                    break;
            }
            sounding_.push_back(std::move(v));
        }
        float dry[kChannels] = {0, 0};
        // erase_if calls this exactly once per voice, so the test for the end also moves the voice
        // on by its one sample for this frame.
        std::erase_if(sounding_, [&](const std::unique_ptr<Voice>& v) {
            float s = 0;
            if (!v->next(s)) return true;
            dry[0] += s * v->left;
            dry[1] += s * v->right;
            return false;
        });
        for (int c = 0; c < kChannels; ++c) {
            const float wet = dry[c] + 0.3f * rooms_[c].process(dry[c]);
            // Dividing by norm maps 1 to 1, then the last factor brings a peak of 0.77 to 0.8.
            // That peak was measured, so new notes, gains or room settings call for measuring it
            // again.
            out[2 * i + static_cast<std::size_t>(c)] =
                std::tanh(wet * 1.2f) / norm * (kOutput / kPeakBeforeGain);
        }
        ++loopFrame_;
    }
}

}  // namespace engine
