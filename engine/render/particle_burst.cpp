/*
 * Simulates a burst of particles on frame time. play() clears the state and, without a duration,
 * emits everything at once; otherwise frame() lets particles out bit by bit before it moves, ages
 * and removes them. Both paths go through emit(), and emitted_ tells how far the burst has come.
 */
#include "engine/render/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene_membership.h"
#include "engine/render/render_world.h"

namespace engine {

constexpr SceneMembership<RenderWorld, ParticleBurst> kBursts{&RenderWorld::particles};

void ParticleBurst::play() {
    particles_.clear();
    emitted_ = 0;
    time_ = 0;
    particles_.reserve(static_cast<size_t>(std::clamp(count, 0, 10000)));
    if (duration <= 0) emit(count);
}

void ParticleBurst::emit(int n) {
    // Cuts the request to what the burst has left: with count 24 and 20 already out, asking for 10
    // gives 4.
    n = std::clamp(n, 0, std::clamp(count, 0, 10000) - emitted_);
    // Its own numbers: a visual effect must not shift the game's random sequence.
    static std::uint32_t bursts = 0;
    // The counter is shared by all bursts, so each call takes a new seed.
    Random rng(++bursts);
    const Vec3 origin = transform().position();
    const Vec3 facing = transform().forward();
    for (int i = 0; i < n; ++i) {
        // Uniform on the sphere (or its upper half): height uniform, angle uniform around.
        float z = rng.range(upward ? 0.0f : -1.0f, 1.0f);
        float a = rng.range(0.0f, 6.2831853f);
        // The circle's radius at height z, which gives dir unit length: z = 0.6 gives r = 0.8. The
        // max keeps rounding from handing sqrt a negative number.
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        Vec3 dir(r * std::cos(a), z, r * std::sin(a));
        // Mirrors a backward direction to the front instead of drawing again: facing (1, 0, 0),
        // (-0.6, 0.8, 0) becomes (0.6, 0.8, 0).
        if (outward && glm::dot(dir, facing) < 0) dir = glm::reflect(dir, facing);
        Particle p;
        p.position = origin;
        p.velocity = dir * speed * rng.range(0.4f, 1.0f);
        // The floor keeps life above zero, as colorOf and sizeOf divide by it.
        p.life = std::max(lifetime, 0.01f) * rng.range(0.6f, 1.0f);
        particles_.push_back(p);
    }
    emitted_ += n;
}

Color ParticleBurst::colorOf(const Particle& p) const {
    float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    Color c = color;
    // Squared, so at half its life a particle keeps a quarter of its alpha.
    c.a *= (1 - t) * (1 - t);
    return c;
}

float ParticleBurst::sizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    // Linear in age: size 0.25 and growth 1.6 give 0.325 at half life.
    return size * (1 + (growth - 1) * t);
}

void ParticleBurst::started() {
    play();
}

void ParticleBurst::frame() {
    const float dt = clock().frameTime();
    if (emitted_ < count && duration > 0) {
        time_ += dt;
        // The total owed so far, not this frame's share, so fractions lost to rounding down are
        // made up later. With count 24 and duration 2, 0.5 seconds in gives 6.
        const int due = static_cast<int>(static_cast<float>(count) * std::min(time_ / duration, 1.0f));
        emit(due - emitted_);
    }
    // A burst that is spent, or was never played (emitted_ starts at the largest int), stops here.
    if (particles_.empty() && emitted_ >= count) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        // A little air drag so blasts slow down instead of flying off at launch speed.
        p.velocity *= std::max(0.0f, 1 - 1.5f * dt);
        // Wind is added to the step and not to the velocity, so drag and gravity never act on it.
        p.position += (p.velocity + wind) * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (particles_.empty() && emitted_ >= count && destroyWhenDone) destroy(object());
}

void ParticleBurst::enabled() {
    kBursts.join(*this);
}
void ParticleBurst::disabled() {
    kBursts.leave(*this, scene());
}
void ParticleBurst::movedToScene(Scene& from) {
    kBursts.follow(*this, from);
}

void ParticleBurst::reflect(TypeBuilder<ParticleBurst>& t) {
    t.field("count", &ParticleBurst::count)
        .field("speed", &ParticleBurst::speed)
        .field("lifetime", &ParticleBurst::lifetime)
        .field("size", &ParticleBurst::size)
        .field("color", &ParticleBurst::color)
        .field("gravity", &ParticleBurst::gravity)
        .field("wind", &ParticleBurst::wind)
        .field("growth", &ParticleBurst::growth)
        .field("upward", &ParticleBurst::upward)
        .field("outward", &ParticleBurst::outward)
        .field("duration", &ParticleBurst::duration)
        .field("destroyWhenDone", &ParticleBurst::destroyWhenDone);
    t.method("play", &ParticleBurst::play);
    t.property<bool>(
        "isPlaying", [](const ParticleBurst& p) { return p.isPlaying(); }, nullptr);
}

}  // namespace engine
