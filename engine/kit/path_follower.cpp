/*
 * Moves an object along a curve by distance travelled, not by curve parameter, so the spacing of
 * the points barely affects its speed. startFollowing() turns the path's children into a table of
 * samples with running arc lengths. Each frame() adds speed times frame time to `distance_`, and
 * place() looks that distance up and interpolates between two samples. `running_` is set only when
 * the table holds a sample, so frame() and place() rely on it not being empty.
 */
#include "engine/kit/path_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

constexpr int kSamplesPerSpan = 16;

// Centripetal Catmull-Rom (alpha 0.5): no cusps or loops where points bunch up.
Vec3 catmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    // Knots step by the square root of the distance between points: 4 units apart gives a step of
    // 2. The floor keeps coincident points from sharing a knot, which would make the divisions
    // below divide by zero.
    auto knot = [](float ti, const Vec3& a, const Vec3& b) {
        return ti + std::max(std::sqrt(glm::length(b - a)), 1e-4f);
    };
    const float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    // Only the stretch from p1 to p2 is produced: `t` = 0 gives p1 and 1 gives p2, while p0 and p3
    // just bend it.
    const float u = t1 + (t2 - t1) * t;
    const Vec3 a1 = (t1 - u) / (t1 - t0) * p0 + (u - t0) / (t1 - t0) * p1;
    const Vec3 a2 = (t2 - u) / (t2 - t1) * p1 + (u - t1) / (t2 - t1) * p2;
    const Vec3 a3 = (t3 - u) / (t3 - t2) * p2 + (u - t2) / (t3 - t2) * p3;
    const Vec3 b1 = (t2 - u) / (t2 - t0) * a1 + (u - t0) / (t2 - t0) * a2;
    const Vec3 b2 = (t3 - u) / (t3 - t1) * a2 + (u - t1) / (t3 - t1) * a3;
    return (t2 - u) / (t2 - t1) * b1 + (u - t1) / (t2 - t1) * b2;
}

}  // namespace

void PathFollower::started() {
    if (playOnStart) startFollowing();
}

void PathFollower::buildCurve() {
    samples_.clear();
    SceneObject* p = path.get();
    if (!p) return;
    std::vector<Vec3> pts;
    for (Transform* c : p->transform().children()) pts.push_back(c->position());
    if (pts.empty()) return;
    const int n = static_cast<int>(pts.size());
    // Indices past the ends wrap on a loop (with 4 points, -1 reads 3 and 5 reads 1) and stick to
    // the end point on an open path.
    auto at = [&](int i) {
        if (loop) return pts[static_cast<size_t>(((i % n) + n) % n)];
        return pts[static_cast<size_t>(std::clamp(i, 0, n - 1))];
    };
    samples_.push_back({pts[0], 0});
    const int spans = loop && n > 1 ? n : n - 1;
    for (int s = 0; s < spans; ++s)
        for (int k = 1; k <= kSamplesPerSpan; ++k) {
            // An open path has no neighbour beyond its ends, so the inner one is mirrored: points
            // at x = 0 and 4 get -4 before and 8 after.
            const float t = static_cast<float>(k) / kSamplesPerSpan;
            // Repeated end points of an open path make its first and last spans ease in and out.
            Vec3 q = catmullRom(at(s - 1) + (s == 0 && !loop ? at(0) - at(1) : Vec3(0)), at(s), at(s + 1),
                                at(s + 2) + (s + 2 >= n && !loop ? at(n - 1) - at(n - 2) : Vec3(0)), t);
            samples_.push_back({q, samples_.back().at + glm::length(q - samples_.back().point)});
        }
}

void PathFollower::startFollowing() {
    buildCurve();
    distance_ = 0;
    pauseLeft_ = 0;
    paused_ = false;
    running_ = !samples_.empty();
    if (running_) place();
}

void PathFollower::pause(float seconds) {
    if (!running_) return;
    paused_ = true;
    pauseLeft_ = seconds > 0 ? seconds : 0;
}

void PathFollower::resume() {
    paused_ = false;
}

void PathFollower::stop() {
    running_ = false;
    paused_ = false;
}

void PathFollower::frame() {
    if (!running_) return;
    const float dt = clock().frameTime();
    if (paused_) {
        if (pauseLeft_ <= 0) return;
        pauseLeft_ -= dt;
        if (pauseLeft_ > 0) return;
        paused_ = false;
    }
    const float total = length();
    distance_ += speed * dt;
    // fmod keeps the overshoot, so 10.2 on a loop of 10 becomes 0.2. A loop of zero length must
    // not reach it.
    if (loop && total > 0) {
        distance_ = std::fmod(distance_, total);
    } else if (distance_ >= total) {
        distance_ = total;
        running_ = false;
    }
    place();
}

void PathFollower::place() {
    if (samples_.size() == 1) {
        transform().setPosition(samples_[0].point);
        return;
    }
    // Finds the first sample at or past the distance. The search starts at the second sample so
    // that `it - 1` exists.
    auto it = std::lower_bound(samples_.begin() + 1, samples_.end(), distance_,
                               [](const Sample& s, float d) { return s.at < d; });
    if (it == samples_.end()) it = samples_.end() - 1;
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    const float span = b.at - a.at;
    // Between samples at 2 and 2.5, a distance of 2.2 gives 0.4. Coincident samples have no span
    // and take the later point.
    const float f = span > 0 ? std::clamp((distance_ - a.at) / span, 0.0f, 1.0f) : 1.0f;
    transform().setPosition(a.point + (b.point - a.point) * f);
    if (faceAlongPath) {
        Vec3 dir = b.point - a.point;
        dir.y = 0;
        if (glm::length(dir) > 1e-5f) transform().setForward(glm::normalize(dir));
    }
}

void PathFollower::reflect(TypeBuilder<PathFollower>& t) {
    t.field("path", &PathFollower::path)
        .field("speed", &PathFollower::speed)
        .field("loop", &PathFollower::loop)
        .field("faceAlongPath", &PathFollower::faceAlongPath)
        .field("playOnStart", &PathFollower::playOnStart)
        .method("startFollowing", &PathFollower::startFollowing)
        .method("pause", &PathFollower::pause)
        .method("resume", &PathFollower::resume)
        .method("stop", &PathFollower::stop)
        .property<bool>(
            "isMoving", [](const PathFollower& f) { return f.isMoving(); }, nullptr)
        .property<bool>(
            "isPaused", [](const PathFollower& f) { return f.isPaused(); }, nullptr)
        .property<bool>(
            "isRunning", [](const PathFollower& f) { return f.isRunning(); }, nullptr)
        .property<float>(
            "distance", [](const PathFollower& f) { return f.distance(); }, nullptr);
}

void registerPathFollowerTypes() {
    Registry::instance().add<PathFollower>("PathFollower");
}

}  // namespace engine
