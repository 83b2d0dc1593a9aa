#include "engine/audio/ambience.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace synth;
using BQ = Biquad::Type;

namespace {

float panLeft(float pan) {
    return std::cos((pan + 1) * 0.25f * kPi);
}
float panRight(float pan) {
    return std::sin((pan + 1) * 0.25f * kPi);
}

}  // namespace

// Something heard now and then over the continuous layers: a bird's call, a pine creaking, a
// car going by. Each renders itself from its own start.
struct Ambience::Event {
    enum class Kind { Call, Creak, Car };
    Kind kind = Kind::Call;
    double at = 0;  // seconds into the pass
    float seconds = 0, level = 0, pan = 0, fromHz = 0, toHz = 0;
    int notes = 1;         // chirps in a bird's call
    std::size_t done = 0;  // frames rendered
    Noise noise{1};
    Biquad body[2];
    float phase = 0, slip = 0;

    // Adds this frame of the event; false once it is over.
    bool add(float& left, float& right) {
        const float t = timeAt(done++);
        if (t >= seconds) return false;
        float v = 0;
        switch (kind) {
            case Kind::Call: {
                // Quick rising-falling chirps with gaps between them.
                const float each = seconds / static_cast<float>(notes);
                const float u = std::fmod(t, each) / each;
                const float on = 0.7f;  // of each note's time, the rest is the gap
                if (u < on) {
                    const float w = u / on;
                    const float hz = fromHz + (toHz - fromHz) * std::sin(w * kPi);
                    phase += 2 * kPi * hz / kRate;
                    const float env = std::pow(std::sin(w * kPi), 2.0f);
                    v = (std::sin(phase) + 0.15f * std::sin(2 * phase)) * env;
                }
                break;
            }
            case Kind::Creak: {
                // Stick and slip: a train of catches whose rate glides up, ringing the trunk.
                const float rate = fromHz + (toHz - fromHz) * t / seconds;
                slip += rate / kRate;
                float pulse = 0;
                if (slip >= 1) {
                    slip -= 1;
                    pulse = 1 + 0.3f * noise.white();
                }
                const float env = hold(t, 0.12f, seconds - 0.25f, 0.25f);
                v = (body[0].process(pulse) + 0.6f * body[1].process(pulse)) * env * 3;
                break;
            }
            case Kind::Car: {
                // A broad rush that swells and fades as it passes across.
                const float u = t / seconds;
                const float env = std::exp(-std::pow((u - 0.5f) * 4.5f, 2.0f));
                v = body[0].process(noise.white()) * env + body[1].process(noise.white()) * env * 0.5f;
                const float moving = pan + (toHz - pan) * u;  // toHz holds where it ends up
                left += v * level * panLeft(moving);
                right += v * level * panRight(moving);
                return true;
            }
        }
        left += v * level * panLeft(pan);
        right += v * level * panRight(pan);
        return true;
    }
};

Ambience::Ambience(Place place) : place_(place), noise_(700 + static_cast<std::uint32_t>(place)) {
    for (int c = 0; c < kChannels; ++c) {
        air_[c].set(BQ::HighPass, place == Place::Snow ? 6000 : 2500, 0.7f);
        low_[c].set(BQ::LowPass, place == Place::Town ? 180 : 300, 0.7f);
        rumble_[c].set(120);
    }
    plan();
}

Ambience::~Ambience() = default;

void Ambience::plan() {
    // The same seed every pass: the pattern repeats with the loop while the noise runs on.
    Noise n(900 + static_cast<std::uint32_t>(place_));
    gusts_.clear();
    for (double t = 0; t < kLoopSeconds; t += n.range(2.5f, 6)) gusts_.emplace_back(t, n.range(0.25f, 1));
    gusts_.emplace_back(kLoopSeconds, gusts_.front().second);

    planned_.clear();
    auto add = [&](Event::Kind kind, double at, float seconds, float level, float pan, float from, float to) {
        auto e = std::make_unique<Event>();
        e->kind = kind;
        e->at = at;
        e->seconds = seconds;
        e->level = level;
        e->pan = pan;
        e->fromHz = from;
        e->toHz = to;
        e->noise = Noise(static_cast<std::uint32_t>(n.uniform() * 1e9f) + 1);
        planned_.push_back(std::move(e));
        return planned_.back().get();
    };
    const float L = kLoopSeconds;
    switch (place_) {
        case Place::Camp:
            // Birds calling from the trees now and then, and the pines creaking in the wind.
            for (double t = n.range(0.5f, 2); t < L - 2; t += n.range(1.5f, 5.5f)) {
                const float hz = n.range(2600, 4200);
                Event* call = add(Event::Kind::Call, t, 0, n.range(0.04f, 0.12f), n.range(-0.8f, 0.8f), hz,
                                  hz * n.range(1.15f, 1.5f));
                call->notes = 2 + static_cast<int>(n.uniform() * 4);
                call->seconds = static_cast<float>(call->notes) * n.range(0.09f, 0.16f);
            }
            for (double t = n.range(2, 5); t < L - 3; t += n.range(6, 12)) {
                Event* creak = add(Event::Kind::Creak, t, n.range(0.7f, 1.6f), n.range(0.05f, 0.1f),
                                   n.range(-0.6f, 0.6f), n.range(14, 22), n.range(30, 48));
                creak->body[0].set(BQ::BandPass, n.range(280, 420), 14);
                creak->body[1].set(BQ::BandPass, n.range(750, 1100), 10);
            }
            break;
        case Place::Town:
            // Cars passing on the roads beyond, one way or the other.
            for (double t = n.range(1, 4); t < L - 5; t += n.range(5, 11)) {
                const float from = n.uniform() < 0.5f ? -0.7f : 0.7f;
                Event* car = add(Event::Kind::Car, t, n.range(4, 7), n.range(0.08f, 0.16f), from, 0, -from);
                car->body[0].set(BQ::BandPass, n.range(350, 700), 0.9f);
                car->body[1].set(BQ::LowPass, 160, 0.7f);
            }
            break;
        case Place::Desert:
        case Place::Snow:
            break;
    }
    std::sort(planned_.begin(), planned_.end(), [](const auto& a, const auto& b) { return a->at > b->at; });
}

float Ambience::gust(double t) const {
    auto it = std::upper_bound(gusts_.begin(), gusts_.end(), t,
                               [](double v, const auto& g) { return v < g.first; });
    if (it == gusts_.begin()) return gusts_.front().second;
    if (it == gusts_.end()) return gusts_.back().second;
    auto prev = std::prev(it);
    const auto u = static_cast<float>((t - prev->first) / (it->first - prev->first));
    const float eased = 0.5f - 0.5f * std::cos(u * kPi);
    return prev->second + (it->second - prev->second) * eased;
}

void Ambience::read(float* out, std::size_t frames) {
    const auto loopFrames = static_cast<std::size_t>(kLoopSeconds * kRate);
    for (std::size_t i = 0; i < frames; ++i, ++frame_, ++loopFrame_) {
        if (loopFrame_ == loopFrames) {
            loopFrame_ = 0;
            plan();
        }
        const double t = static_cast<double>(loopFrame_) / kRate;
        const float g = gust(t);
        if (frame_ % 32 == 0) {
            // The wind's voice rises with its strength.
            for (int c = 0; c < kChannels; ++c) {
                const float spread = c ? 1.07f : 0.94f;
                switch (place_) {
                    case Place::Desert:
                        wind_[c].set(BQ::BandPass, (280 + 650 * g) * spread, 0.8f);
                        break;
                    case Place::Snow:
                        wind_[c].set(BQ::BandPass, (520 + 900 * g) * spread, 5.5f);
                        break;
                    case Place::Camp:
                        wind_[c].set(BQ::BandPass, (220 + 320 * g) * spread, 0.7f);
                        break;
                    case Place::Town:
                        wind_[c].set(BQ::BandPass, (240 + 200 * g) * spread, 0.7f);
                        break;
                }
            }
        }
        float s[kChannels];
        for (int c = 0; c < kChannels; ++c) {
            const float w = wind_[c].process(noise_.white());
            const float a = air_[c].process(noise_.white());
            const float l = low_[c].process(noise_.white());
            switch (place_) {
                case Place::Desert:
                    // Wind over the dunes and the hiss of sand it carries, strongest in the gusts.
                    s[c] = 0.5f * w * g + 0.10f * a * g * g + 0.25f * l * (0.4f + 0.6f * g);
                    break;
                case Place::Snow:
                    // A colder, whistling wind over a low roar, and fine ice blown along.
                    s[c] = 0.9f * w * g * g + 0.3f * l * (0.3f + 0.7f * g) + 0.05f * a * g;
                    break;
                case Place::Camp:
                    // Wind in the pines and the needles rustling.
                    s[c] = 0.3f * w * g + 0.06f * a * g + 0.12f * l;
                    break;
                case Place::Town:
                    // The town's rumble; the hum is added below, the same on both sides.
                    s[c] = 0.08f * w * g + 0.8f * rumble_[c].process(l) * (0.7f + 0.3f * g);
                    break;
            }
        }
        if (place_ == Place::Town) {
            humPhase_ += 2 * kPi * 50.0 / kRate;
            if (humPhase_ > 2 * kPi) humPhase_ -= 2 * kPi;
            const auto p = static_cast<float>(humPhase_);
            const float hum = 0.05f * std::sin(p) + 0.035f * std::sin(2 * p) + 0.02f * std::sin(3 * p);
            s[0] += hum;
            s[1] += hum;
        }
        while (!planned_.empty() && planned_.back()->at <= t) {
            sounding_.push_back(std::move(planned_.back()));
            planned_.pop_back();
        }
        std::erase_if(sounding_, [&](const auto& e) { return !e->add(s[0], s[1]); });
        out[2 * i] = s[0];
        out[2 * i + 1] = s[1];
    }
}

}  // namespace engine
