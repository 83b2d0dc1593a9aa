/*
 * Builds the game's sounds from tables of numbers and hands them out by name. A sound function
 * layers noise, thumps, rings and tones from the synth helpers into one buffer, then sets its peak
 * and fades its end. The recipe map ties each name to such a function, or to one that opens a
 * stream for music and ambience. Lookups go through that map: get shares one clip per name, while
 * make builds a new one. Noise comes from fixed seeds, so a sound comes out the same on each
 * making, but adding or reordering draws changes the noise that follows.
 */
#include "engine/audio/sound_library.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/audio/ambience.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/music.h"
#include "engine/audio/synth.h"

namespace engine {
namespace {

using namespace synth;
using BQ = Biquad::Type;

void fadeOut(Buffer& b, float seconds) {
    // Capped at the buffer's length, so a short sound fades over its whole span. The last sample
    // is multiplied by 0 and ends silent; an empty buffer skips the loop and its division.
    std::size_t n = std::min(b.size(), sampleCount(seconds));
    for (std::size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// --- Rifle shots -------------------------------------------------------------------------

struct ShotVoice {
    // These are the knobs that set one rifle apart from the next; the shape they feed is common to
    // them and lives in shot.
    const char* name;
    float boomHz;   // the thump in the chest
    float crackHz;  // where the crack's brightness starts
    // Scales three decays in shot. At 0.9 the blast's time constant is 0.055 * 0.9 = 0.0495 s.
    float body;     // how long the blast lasts, relative
    float tail;     // seconds of the rolling echo off the landscape
    // In seconds. The second echo follows at 1.85 times this, so 0.32 gives echoes at 0.32 s and
    // 0.592 s.
    float echo;     // delay of the first distinct echo
    std::uint32_t seed;
};

// clang-format off
const ShotVoice kShots[] = {
    // name          boom  crack  body   tail   echo   seed
    {"shot_rifle1",   95,  2500,  0.9f,  0.9f,  0.32f, 101},
    {"shot_rifle2",   85,  2200,  1.0f,  1.1f,  0.38f, 102},
    {"shot_rifle3",   75,  2000,  1.1f,  1.25f, 0.42f, 103},
    {"shot_rifle4",   65,  1800,  1.25f, 1.45f, 0.47f, 104},
    {"shot_rifle5",   52,  1500,  1.45f, 1.7f,  0.55f, 105},
};
// clang-format on

Buffer shot(const ShotVoice& v) {
    Noise n(v.seed);
    // The extra 0.7 s leaves room for echoes and reverb to die away, as addReverb does not
    // lengthen the buffer.
    Buffer out(sampleCount(v.tail + 0.7f));
    // The crack of the bullet: broadband, a millisecond or two.
    mix(out, noiseBurst(n, 0.02f, BQ::HighPass, v.crackHz, 0.7f, 0.0002f, 0.0015f), 0, 1.0f);
    // The muzzle blast: noise whose brightness falls away within tens of milliseconds.
    {
        Buffer blast(sampleCount(0.6f));
        Biquad lp;
        for (std::size_t i = 0; i < blast.size(); ++i) {
            float t = timeAt(i);
            // Retunes the filter every 32 samples to save the exponential and trigonometry on the
            // others. set leaves the filter's history alone, so the sound runs on without a break
            // while the cutoff falls from 6250 Hz towards 250 Hz.
            if (i % 32 == 0) lp.set(BQ::LowPass, 250 + 6000 * std::exp(-t / (0.03f * v.body)), 0.9f);
            blast[i] = lp.process(n.white()) * strike(t, 0.0005f, 0.055f * v.body);
        }
        mix(out, blast, 0, 1.2f);
    }
    mix(out, thump(0.5f, v.boomHz * 3, v.boomHz, 0.012f, 0.09f * v.body), 0, 0.9f);
    // The action cycling under the blast.
    mix(out, ring(n, 0.05f, 2400, {1, 1.7f, 2.9f}, 0.012f), 0.002f, 0.06f);
    // The rolling tail: low noise that swells and dies away unevenly.
    {
        Buffer tail(sampleCount(v.tail));
        Biquad lp(BQ::LowPass, 650, 0.7f), hp(BQ::HighPass, 55, 0.7f);
        OnePole wobble(3);
        for (std::size_t i = 0; i < tail.size(); ++i) {
            float t = timeAt(i);
            // Swells for 40 ms, then decays with a quarter of the tail's length as its time
            // constant, so little is left when the fade below takes over.
            float env = t < 0.04f ? t / 0.04f : std::exp(-(t - 0.04f) / (v.tail / 4));
            // Slowly varying noise, rectified and capped, moves the level between 0.6 and 1.4;
            // this is the unevenness of the roll.
            float roll = 0.6f + std::min(0.8f, std::fabs(wobble.process(n.white())) * 30);
            tail[i] = hp.process(lp.process(n.white())) * env * roll;
        }
        fadeOut(tail, 0.2f);
        mix(out, tail, 0.01f, 0.45f);
    }
    // Two echoes off the far hills: the start of the shot again, duller.
    {
        // A copy, so that dulling and fading it leaves the shot itself untouched, and taken before
        // any echo is mixed in. The buffer must hold at least 0.3 s.
        Buffer head(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(sampleCount(0.3f)));
        Biquad lp(BQ::LowPass, 1400, 0.7f);
        for (float& s : head) s = lp.process(s);
        fadeOut(head, 0.1f);
        mix(out, head, v.echo, 0.22f);
        mix(out, head, v.echo * 1.85f, 0.09f);
    }
    // The order matters: reverb adds level, the soft clip squeezes the sum, normalize then fixes
    // the peak, and the fade comes last so that nothing after it can lift the final sample off
    // zero.
    addReverb(out, 0.8f, 0.45f, 0.45f);
    softClip(out, 2.0f);
    normalize(out, 0.95f);
    fadeOut(out, 0.08f);
    return out;
}

// --- Mechanics ---------------------------------------------------------------------------

// Metal on metal: a click, ringing partials, and the rifle's body answering lower down.
Buffer clack(Noise& n, float hz, float tau, float knockHz) {
    // For hz 2300 the partials lie near 2300, 3657, 5313 and 7061 Hz. The click is centred at 1.8
    // times hz, here 4140 Hz, while the knock has a pitch of its own.
    Buffer out = ring(n, 0.12f, hz, {1, 1.59f, 2.31f, 3.07f}, tau);
    mix(out, noiseBurst(n, 0.01f, BQ::BandPass, hz * 1.8f, 1.2f, 0.0002f, 0.0012f), 0, 1.2f);
    mix(out, noiseBurst(n, 0.06f, BQ::BandPass, knockHz, 3.0f, 0.0005f, 0.012f), 0, 1.5f);
    return out;
}

// Parts sliding along each other: band-passed noise that sweeps and catches.
Buffer scrape(Noise& n, float seconds, float fromHz, float toHz, float catchiness) {
    Buffer out(sampleCount(seconds));
    Biquad bp;
    OnePole grain(45);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = timeAt(i);
        // The centre moves in a straight line over the length: from 1800 to 3000 Hz in 0.16 s it
        // passes 2400 Hz at 0.08 s.
        if (i % 32 == 0) bp.set(BQ::BandPass, fromHz + (toHz - fromHz) * t / seconds, 3.0f);
        // Slow noise stands in for the catching: the level stays between 0.5 and 1.7, and a higher
        // catchiness reaches the top more often.
        float rough = 0.5f + std::min(1.2f, std::fabs(grain.process(n.white())) * 8 * catchiness);
        // The release starts 0.03 s before the end and reaches zero there, so seconds should be
        // longer than 0.03.
        out[i] = bp.process(n.white()) * rough * hold(t, 0.015f, seconds - 0.03f, 0.03f);
    }
    return out;
}

// A sound of the rifle's mechanism: its parts struck, slid and knocked, one after another.
struct Clack {
    // The lowest partial, its decay time in seconds, and the pitch of the duller knock below it.
    float hz, tau, knockHz;
};
struct Scrape {
    float seconds, fromHz, toHz, catchiness;
};
struct Thump {
    // The pitch runs from startHz towards endHz with time constant glide, which must not be 0
    // because thump divides by it; tau is the decay of the level.
    float seconds, startHz, endHz, glide, tau;
};
struct Burst {
    float seconds;
    BQ type;
    float hz, q, attack, tau;
};
struct Layer {
    // A new kind of part needs its own branch in mechanism, whose final else takes whatever is not
    // named before it to be a Burst.
    std::variant<Clack, Scrape, Thump, Burst> part;
    // Seconds from the start of the sound. Layers may overlap: several entries below start a clack
    // and a thump together at 0.13.
    float at;
    float gain = 1;
};
struct Mechanism {
    const char* name;
    std::uint32_t seed;
    // A minimum rather than a limit, since mix grows the buffer for a part that runs past it.
    float seconds;
    float peak;
    std::vector<Layer> layers;
};

// clang-format off
const Mechanism kMechanisms[] = {
    // name          seed  seconds peak   layers: the part, when it starts (seconds), its gain
    {"bolt_start",   201,  0.4f,   0.8f,  {{Clack{2300, 0.025f, 420}, 0},
                                           {Scrape{0.16f, 1800, 3000, 1}, 0.07f, 0.5f},
                                           {Clack{3100, 0.015f, 600}, 0.24f, 0.6f}}},
    {"bolt_end",     202,  0.4f,   0.85f, {{Scrape{0.12f, 3000, 1900, 1}, 0, 0.5f},
                                           {Clack{1500, 0.035f, 260}, 0.13f},
                                           {Thump{0.1f, 300, 160, 0.01f, 0.03f}, 0.13f, 0.5f},
                                           {Clack{2700, 0.012f, 500}, 0.21f, 0.45f}}},
    {"reload_start", 203,  0.5f,   0.75f, {{Clack{3600, 0.01f, 700}, 0, 0.5f},
                                           {Scrape{0.28f, 900, 1400, 2}, 0.05f, 0.6f},
                                           {Clack{1200, 0.03f, 350}, 0.36f, 0.5f}}},
    // The last part of a reload is the palm seating the magazine.
    {"reload_end",   204,  0.42f,  0.9f,  {{Scrape{0.12f, 1300, 800, 1.5f}, 0, 0.5f},
                                           {Clack{1100, 0.04f, 200}, 0.13f},
                                           {Thump{0.12f, 260, 140, 0.01f, 0.035f}, 0.13f, 0.7f},
                                           {Burst{0.08f, BQ::LowPass, 500, 0.7f, 0.001f, 0.02f}, 0.23f, 0.8f}}},
};
// clang-format on

Buffer mechanism(const Mechanism& m) {
    // One generator serves the layers in the order listed, so moving a layer changes the noise of
    // those after it even where the times stay the same.
    Noise n(m.seed);
    Buffer out(sampleCount(m.seconds));
    for (const Layer& layer : m.layers) {
        Buffer part = std::visit(
            [&n](const auto& p) -> Buffer {
                using P = std::decay_t<decltype(p)>;
                // Chosen at compile time for each alternative, so a branch reads only fields that
                // its own type has.
                if constexpr (std::is_same_v<P, Clack>)
                    return clack(n, p.hz, p.tau, p.knockHz);
                else if constexpr (std::is_same_v<P, Scrape>)
                    return scrape(n, p.seconds, p.fromHz, p.toHz, p.catchiness);
                else if constexpr (std::is_same_v<P, Thump>)
                    return thump(p.seconds, p.startHz, p.endHz, p.glide, p.tau);
                else
                    return noiseBurst(n, p.seconds, p.type, p.hz, p.q, p.attack, p.tau);
            },
            layer.part);
        mix(out, part, layer.at, layer.gain);
    }
    normalize(out, m.peak);
    fadeOut(out, 0.03f);
    return out;
}

// A brass case bouncing: a bright ring per impact, each bounce sooner and softer.
struct Clink {
    const char* name;
    float hz;
    int bounces;
    std::uint32_t seed;
};

const Clink kClinks[] = {
    {"case_clink1", 3150, 4, 211},
    {"case_clink2", 3420, 3, 212},
    {"case_clink3", 2880, 3, 213},
};

Buffer caseClink(const Clink& c) {
    Noise n(c.seed);
    // Starts empty and grows with each bounce, so its length follows from the last impact plus its
    // ring.
    Buffer out;
    // With a first gap of 0.12 s, four bounces fall at 0, 0.12, 0.194 and 0.241 s, at levels 1,
    // 0.5, 0.25 and 0.125.
    float at = 0, gap = n.range(0.1f, 0.14f), amp = 1;
    for (int b = 0; b < c.bounces; ++b) {
        // Each impact is detuned by up to 2 percent, and ring draws new phases and levels, so no
        // two bounces are copies.
        mix(out, ring(n, 0.25f, c.hz * n.range(0.98f, 1.02f), {1, 1.47f, 2.09f, 2.56f, 3.3f}, 0.09f), at,
            amp);
        mix(out, noiseBurst(n, 0.005f, BQ::HighPass, 5000, 0.7f, 0.0001f, 0.0008f), at, amp * 0.4f);
        at += gap;
        gap *= 0.62f;
        amp *= 0.5f;
    }
    normalize(out, 0.7f);
    fadeOut(out, 0.02f);
    return out;
}

// --- Hits --------------------------------------------------------------------------------

// A body (1), wood (2) or a steel plate (3).
const std::pair<const char*, int> kHits[] = {{"hit_thud1", 1}, {"hit_thud2", 2}, {"hit_thud3", 3}};

Buffer hitThud(int kind) {
    // Each kind gets a seed of its own, 301 to 303, so changing the draws of one leaves the others
    // as they were.
    Noise n(300 + static_cast<std::uint32_t>(kind));
    Buffer out(sampleCount(0.4f));
    Buffer crack = noiseBurst(n, 0.01f, BQ::HighPass, 3000, 0.7f, 0.0001f, 0.001f);
    if (kind == 1) {  // a body
        mix(out, thump(0.3f, 180, 70, 0.015f, 0.07f), 0);
        mix(out, noiseBurst(n, 0.15f, BQ::LowPass, 900, 0.7f, 0.001f, 0.035f), 0, 0.8f);
        mix(out, crack, 0, 0.3f);
        addReverb(out, 0.5f, 0.5f, 0.3f);
    } else if (kind == 2) {  // wood
        // Narrow bands with a high q ring briefly at their own pitch, which turns plain noise into
        // a knock with a hollow tone.
        mix(out, noiseBurst(n, 0.2f, BQ::BandPass, 420, 6, 0.0005f, 0.05f), 0, 2.0f);
        mix(out, noiseBurst(n, 0.15f, BQ::BandPass, 950, 5, 0.0005f, 0.03f), 0, 1.4f);
        mix(out, thump(0.2f, 150, 90, 0.01f, 0.05f), 0, 0.6f);
        mix(out, crack, 0, 0.3f);
    } else {  // a steel plate
        mix(out, thump(0.25f, 200, 110, 0.01f, 0.05f), 0, 0.8f);
        // The long decay, 0.15 s for the lowest partial, is what makes the plate sing on after the
        // knock.
        mix(out, ring(n, 0.4f, 1150, {1, 1.61f, 2.35f, 3.1f}, 0.15f), 0, 0.35f);
        mix(out, noiseBurst(n, 0.1f, BQ::LowPass, 1500, 0.7f, 0.0005f, 0.02f), 0, 0.6f);
    }
    normalize(out, 0.9f);
    fadeOut(out, 0.03f);
    return out;
}

// A blast: the crack of its front, a boom falling in pitch, the roar of the fireball going dull as
// it burns out, debris knocking down around it, and the rumble rolling back off the land.
Buffer blast() {
    Noise n(600);
    Buffer out(sampleCount(3.6f));
    mix(out, noiseBurst(n, 0.04f, BQ::HighPass, 1200, 0.7f, 0.0002f, 0.005f), 0, 0.8f);
    mix(out, thump(1.4f, 150, 30, 0.07f, 0.4f), 0, 1.5f);
    {
        Buffer roar(sampleCount(2.0f));
        Biquad lp;
        for (std::size_t i = 0; i < roar.size(); ++i) {
            float t = timeAt(i);
            // The cutoff drops from 5110 Hz towards 110 Hz with a time constant of 0.12 s, faster
            // than the level falls at 0.4 s, so the roar is dull well before it is quiet.
            if (i % 32 == 0) lp.set(BQ::LowPass, 110 + 5000 * std::exp(-t / 0.12f), 0.8f);
            roar[i] = lp.process(n.white()) * strike(t, 0.002f, 0.4f);
        }
        mix(out, roar, 0, 1.4f);
    }
    {
        Buffer rumble(sampleCount(3.3f));
        Biquad lp(BQ::LowPass, 240, 0.7f), hp(BQ::HighPass, 28, 0.7f);
        OnePole wobble(2);
        for (std::size_t i = 0; i < rumble.size(); ++i) {
            float t = timeAt(i);
            // The rumble takes 0.15 s to swell, which keeps it out from under the crack and lets
            // it arrive behind the boom.
            float env = t < 0.15f ? t / 0.15f : std::exp(-(t - 0.15f) / 0.85f);
            float roll = 0.5f + std::min(1.0f, std::fabs(wobble.process(n.white())) * 30);
            rumble[i] = hp.process(lp.process(n.white())) * env * roll;
        }
        fadeOut(rumble, 0.5f);
        mix(out, rumble, 0.02f, 0.8f);
    }
    for (int i = 0; i < 14; ++i) {
        // The declarations run left to right, so time, pitch and level take their draws in that
        // order; swapping them gives a different scatter of debris.
        const float at = n.range(0.35f, 1.7f), hz = n.range(700, 2600), gain = n.range(0.04f, 0.14f);
        mix(out, noiseBurst(n, 0.05f, BQ::BandPass, hz, 4, 0.0003f, 0.008f), at, gain);
    }
    // The land answers: the start of the blast again, late and dull.
    {
        // Taken after the debris is mixed in, so the echo also carries the knocks that start
        // between 0.35 and 0.5 s.
        Buffer head(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(sampleCount(0.5f)));
        Biquad lp(BQ::LowPass, 600, 0.7f);
        for (float& s : head) s = lp.process(s);
        fadeOut(head, 0.15f);
        mix(out, head, 0.62f, 0.3f);
        mix(out, head, 1.3f, 0.12f);
    }
    addReverb(out, 0.85f, 0.5f, 0.4f);
    softClip(out, 2.5f);
    normalize(out, 0.95f);
    // A longer fade than the other sounds get, because the rumble and reverb are still sounding
    // near the end.
    fadeOut(out, 0.4f);
    return out;
}

Buffer click() {
    Noise n(400);
    Buffer out(sampleCount(0.06f));
    mix(out, noiseBurst(n, 0.004f, BQ::HighPass, 3500, 0.7f, 0.0001f, 0.0006f), 0, 0.6f);
    // Equal start and end pitches make these steady tones. The glide of 1 then has no effect, but
    // it must not be 0.
    mix(out, thump(0.05f, 1800, 1800, 1, 0.006f), 0);
    mix(out, thump(0.05f, 900, 900, 1, 0.012f), 0, 0.5f);
    normalize(out, 0.6f);
    fadeOut(out, 0.01f);
    return out;
}

// --- Rewards -----------------------------------------------------------------------------

// `notes` (MIDI) struck `gap` seconds apart, the last ringing longest, with a high sparkle.
struct Chimes {
    const char* name;
    // Must not be empty: chimes reads the last note and counts back from the size.
    std::vector<float> notes;
    float gap;
    float seconds;
};

const Chimes kStars[] = {
    {"star1", {88}, 0, 1.0f},
    {"star2", {88, 92}, 0.09f, 1.1f},
    {"star3", {88, 92, 95, 100}, 0.08f, 1.5f},
};

Buffer chimes(const Chimes& c) {
    const std::vector<float>& notes = c.notes;
    const float gap = c.gap, seconds = c.seconds;
    Buffer out(sampleCount(seconds));
    for (size_t i = 0; i < notes.size(); ++i) {
        bool last = i + 1 == notes.size();
        // A later note is shortened by its own start, so they all end together at seconds: the
        // fourth note of star3 starts at 0.24 s and lasts 1.26 s.
        mix(out, chime(noteHz(notes[i]), seconds - gap * static_cast<float>(i), last ? 0.5f : 0.3f),
            gap * static_cast<float>(i), last ? 1.0f : 0.8f);
    }
    // The sparkle sits an octave, 12 semitones, above the last note and starts with it.
    mix(out, chime(noteHz(notes.back() + 12), 0.5f, 0.1f), gap * static_cast<float>(notes.size() - 1), 0.2f);
    addReverb(out, 0.6f, 0.3f, 0.35f);
    // More notes play louder: one note peaks at 0.75, four at 0.9. Past six notes the peak would
    // go over 1.
    normalize(out, 0.7f + 0.05f * static_cast<float>(notes.size()));
    fadeOut(out, 0.1f);
    return out;
}

Buffer celebrate() {
    Noise n(500);
    Buffer out(sampleCount(2.4f));
    // A rising fanfare, then the chord held with a drum under it.
    const float run[] = {72, 76, 79};
    // Three notes 0.12 s apart, which puts the chord at 0.36 s, exactly where a fourth would fall.
    for (int i = 0; i < 3; ++i) mix(out, saws(noteHz(run[i]), 0.1f, 0.01f, 0.08f, 2600, 8), 0.12f * i, 0.35f);
    for (float note : {72.0f, 76.0f, 79.0f})
        mix(out, saws(noteHz(note), 1.1f, 0.03f, 0.5f, 1800, 9), 0.36f, 0.22f);
    mix(out, saws(noteHz(84), 1.1f, 0.02f, 0.5f, 3000, 6), 0.36f, 0.35f);
    mix(out, thump(0.6f, 110, 65, 0.02f, 0.25f), 0.36f, 0.5f);
    // Sparkles over the top.
    const float sparkle[] = {96, 100, 103, 108};
    // uniform stays below 1, so multiplying by 3.99 and truncating gives an index from 0 to 3. The
    // starts run from 0.45 to 1.49 s, and the last chime ends inside the buffer.
    for (int i = 0; i < 9; ++i)
        mix(out, chime(noteHz(sparkle[static_cast<int>(n.uniform() * 3.99f)]), 0.6f, 0.12f),
            0.45f + 0.13f * i, 0.13f);
    // A cymbal swelling into the chord.
    {
        Buffer cym(sampleCount(1.8f));
        Biquad hp(BQ::HighPass, 6000, 0.7f);
        for (std::size_t i = 0; i < cym.size(); ++i) {
            float t = timeAt(i);
            // Peaks at 0.36 s, together with the chord and the drum; move this if the chord moves.
            float env = t < 0.36f ? t / 0.36f : std::exp(-(t - 0.36f) / 0.45f);
            cym[i] = hp.process(n.white()) * env;
        }
        mix(out, cym, 0, 0.12f);
    }
    addReverb(out, 0.7f, 0.35f, 0.4f);
    normalize(out, 0.85f);
    fadeOut(out, 0.2f);
    return out;
}

// --- The library -------------------------------------------------------------------------

struct Recipe {
    // A recipe fills in either make or open. Where open is set it wins, and make is left empty.
    int channels;
    std::function<std::vector<float>()> make;
    // Long loops are streamed instead.
    std::function<std::unique_ptr<SoundStream>()> open = {};
};

std::shared_ptr<const AudioClip> clipOf(const std::string& name, const Recipe& r) {
    // Hands over the function rather than its result, so building the clips for the whole library
    // synthesizes nothing here.
    if (r.open) return std::make_shared<const AudioClip>(name, kRate, r.channels, r.open);
    return std::make_shared<const AudioClip>(name, kRate, r.channels, r.make);
}

const std::map<std::string, Recipe, std::less<>>& recipes() {
    // Built on the first call; the language makes other threads wait until that is done.
    // std::less<> lets a string_view be looked up without making a string.
    static const std::map<std::string, Recipe, std::less<>> r = [] {
        std::map<std::string, Recipe, std::less<>> m;
        // The captured reference points into a table that lasts as long as the program, so it
        // stays valid in the map.
        for (const ShotVoice& v : kShots) m.emplace(v.name, Recipe{1, [&v] { return shot(v); }});
        for (const Mechanism& v : kMechanisms) m.emplace(v.name, Recipe{1, [&v] { return mechanism(v); }});
        for (const Clink& v : kClinks) m.emplace(v.name, Recipe{1, [&v] { return caseClink(v); }});
        for (const auto& [name, kind] : kHits) m.emplace(name, Recipe{1, [kind] { return hitThud(kind); }});
        for (const Chimes& v : kStars) m.emplace(v.name, Recipe{1, [&v] { return chimes(v); }});
        m.emplace("blast", Recipe{1, blast});
        m.emplace("click", Recipe{1, click});
        m.emplace("celebrate", Recipe{1, celebrate});
        m.emplace("music_loop", Recipe{Music::kChannels, {}, [] { return std::make_unique<Music>(); }});
        using Place = Ambience::Place;
        // place is captured by value because these pairs are gone once the loop ends.
        for (auto [name, place] :
             {std::pair{"ambience_desert", Place::Desert}, std::pair{"ambience_camp", Place::Camp},
              std::pair{"ambience_town", Place::Town}, std::pair{"ambience_snow", Place::Snow}})
            m.emplace(name,
                      Recipe{Ambience::kChannels, {}, [place] { return std::make_unique<Ambience>(place); }});
        return m;
    }();
    return r;
}

}  // namespace

const std::vector<std::string>& SoundLibrary::names() {
    // The names come out in the map's sorted order, not in the order of the tables.
    static const std::vector<std::string> n = [] {
        std::vector<std::string> out;
        for (const auto& [name, recipe] : recipes()) out.push_back(name);
        return out;
    }();
    return n;
}

std::shared_ptr<const AudioClip> SoundLibrary::make(std::string_view name) {
    auto r = recipes().find(name);
    if (r == recipes().end()) return nullptr;
    // A stream has no samples to make ahead, so this gives a new clip that opens one; other sounds
    // are synthesized here, before the return.
    if (r->second.open) return clipOf(r->first, r->second);
    return AudioClip::fromFloat(std::string(name), kRate, r->second.channels, r->second.make());
}

std::shared_ptr<const AudioClip> SoundLibrary::get(std::string_view name) {
    // One clip per sound for the whole run (they depend on no file), each made when its samples
    // are first asked for.
    static const std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> library = [] {
        std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> m;
        for (const auto& [n, recipe] : recipes()) m.emplace(n, clipOf(n, recipe));
        return m;
    }();
    auto it = library.find(name);
    return it == library.end() ? nullptr : it->second;
}

namespace {
std::mutex preparerMutex;
// A local static is built on first use, so it is ready even if another file's start-up code sets a
// preparer.
SoundLibrary::Preparer& preparer() {
    static SoundLibrary::Preparer p;
    return p;
}
}  // namespace

void SoundLibrary::setPreparer(Preparer p) {
    std::lock_guard lock(preparerMutex);
    preparer() = std::move(p);
}

void SoundLibrary::prepare(const std::shared_ptr<const AudioClip>& clip) {
    std::lock_guard lock(preparerMutex);
    // The preparer runs with the mutex held. Once setPreparer returns, the old one is therefore
    // neither running nor called again, but a preparer must not call prepare or setPreparer
    // itself, as std::mutex would deadlock. Streams are passed over, having no samples to make in
    // advance.
    if (clip && !clip->streamed() && preparer()) preparer()(clip);
}

}  // namespace engine
