#include "engine/render/builtin_textures.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Shapes are described by signed distances in pixels (negative inside); coverage of a pixel is
// then a half-pixel ramp across the edge, which antialiases without supersampling.
float coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float sdCircle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

float sdBox(Vec2 p, Vec2 c, Vec2 half, float round = 0) {
    Vec2 d = glm::abs(p - c) - half + Vec2(round);
    return glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - round;
}

float sdSegment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

template <size_t N>
float sdPolygon(Vec2 p, const std::array<Vec2, N>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Straight-alpha "over" compositing of `src` with the given coverage onto `dst`.
Color over(const Color& dst, const Color& src, float cov) {
    float a = src.a * cov;
    float outA = a + dst.a * (1 - a);
    if (outA <= 0) return {0, 0, 0, 0};
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
}

template <class At>
Image paint(int w, int h, const At& at) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, at(Vec2(x + 0.5f, y + 0.5f)));
    return img;
}

const Color kClear{0, 0, 0, 0};
const Color kBlack{0, 0, 0, 1};

Image crosshair() {
    const float s = 64, c = s / 2;
    const float gap = 6, reach = 26, half = 1.0f;
    return paint(64, 64, [&](Vec2 p) {
        float arms = 1e9f;
        const Vec2 dirs[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (Vec2 d : dirs) arms = std::min(arms, sdSegment(p, Vec2(c) + d * gap, Vec2(c) + d * reach, half));
        float shape = std::min(arms, sdCircle(p, Vec2(c), 1.6f));
        // A dark rim keeps the white cross readable against a bright sky.
        Color out = over(kClear, Color{0, 0, 0, 0.6f}, coverage(shape - 1.2f));
        return over(out, Color{1, 1, 1, 1}, coverage(shape));
    });
}

// The rear aperture of open sights, close to the eye and so out of focus: a soft grey ring round
// the aim point, clear inside and out, so the rifle's own front post (lined up on the centre) and
// the target both show. Drawn at 1.8x the screen height like the scope.
Image ironSights() {
    const float s = 512, c = s / 2;
    return paint(512, 512, [&](Vec2 p) {
        const float ring = std::abs(glm::length(p - Vec2(c)) - 74) / 5;
        return Color{0.08f, 0.08f, 0.09f, 0.4f * std::clamp(1 - ring * ring, 0.0f, 1.0f)};
    });
}

Image scope() {
    const float s = 1024, c = s / 2;
    const float lens = s * kScopeLens;  // drawn at 1.8x the screen height, the lens nearly fills it
    return paint(1024, 1024, [&](Vec2 p) {
        Vec2 q = p - Vec2(c);
        float r = glm::length(q);
        float inside = coverage(r - lens);
        if (inside <= 0) return kBlack;
        // Darkening towards the rim, as the eye sees through a tube.
        float vignette = std::clamp((r - lens * 0.86f) / (lens * 0.14f), 0.0f, 1.0f);
        Color out{0, 0, 0, std::max(1 - inside, vignette * vignette * 0.85f)};
        // Duplex reticle: fine centre lines, thick posts from 60 % of the radius to the rim. The
        // range marks go on in the overlay, placed for the zoom shown.
        float fine = std::min(std::abs(q.x), std::abs(q.y)) - 1.1f;
        float lineAlong = std::max(std::abs(q.x), std::abs(q.y));
        float post = 1e9f;
        if (lineAlong > lens * kScopePosts) {
            if (std::abs(q.y) < std::abs(q.x))
                post = std::abs(q.y) - 5.0f;
            else if (q.y > 0)
                post = std::abs(q.x) - 5.0f;  // no post at the top, it hides targets
        }
        float reticle = std::min(fine, post);
        out = over(out, kBlack, coverage(reticle) * inside);
        out = over(out, Color{0.95f, 0.1f, 0.05f, 1}, coverage(sdCircle(q, Vec2(0), 2.6f)));
        return out;
    });
}

std::array<Vec2, 10> starPoints(Vec2 centre, float outer, float inner) {
    std::array<Vec2, 10> v;
    for (int i = 0; i < 10; ++i) {
        float a = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
        float r = i % 2 == 0 ? outer : inner;
        v[static_cast<size_t>(i)] = centre + Vec2(std::cos(a), std::sin(a)) * r;
    }
    return v;
}

Image star() {
    const auto outline = starPoints(Vec2(64, 68), 62, 25);
    return paint(128, 128, [&](Vec2 p) {
        float d = sdPolygon(p, outline);
        Color out = over(kClear, Color{0.75f, 0.38f, 0.02f, 1}, coverage(d));
        Color fill{1.0f, 0.82f, 0.15f, 1};
        // A lighter upper half gives the flat icon a little depth.
        if (p.y < 60) fill = Color{1.0f, 0.9f, 0.4f, 1};
        return over(out, fill, coverage(d + 5));
    });
}

Image coin() {
    const Vec2 c(64, 64);
    return paint(128, 128, [&](Vec2 p) {
        float d = sdCircle(p, c, 61);
        Color out = over(kClear, Color{0.7f, 0.45f, 0.05f, 1}, coverage(d));
        out = over(out, Color{1.0f, 0.8f, 0.2f, 1}, coverage(d + 6));
        out = over(out, Color{0.85f, 0.6f, 0.1f, 1}, coverage(std::abs(sdCircle(p, c, 44)) - 2.5f));
        auto mark = starPoints(c + Vec2(0, 3), 28, 12);
        out = over(out, Color{0.9f, 0.65f, 0.1f, 1}, coverage(sdPolygon(p, mark)));
        return over(out, Color{1, 1, 0.85f, 0.5f}, coverage(sdCircle(p, c + Vec2(-24, -26), 9)));
    });
}

Image lock() {
    return paint(128, 128, [&](Vec2 p) {
        // Shackle: the upper half of a ring, with legs down into the body.
        float ring = std::abs(sdCircle(p, Vec2(64, 50), 26)) - 8;
        if (p.y > 50) ring = std::min(std::abs(p.x - 38) - 8, std::abs(p.x - 90) - 8);
        if (p.y > 50 && p.y > 70) ring = 1e9f;
        float body = sdBox(p, Vec2(64, 88), Vec2(44, 34), 8);
        float hole = std::min(sdCircle(p, Vec2(64, 82), 9), sdBox(p, Vec2(64, 98), Vec2(4, 12)));
        Color out = over(kClear, Color{0.2f, 0.2f, 0.24f, 1}, coverage(std::min(ring, body)));
        out = over(out, Color{0.72f, 0.74f, 0.8f, 1}, coverage(ring + 4));
        out = over(out, Color{0.96f, 0.76f, 0.2f, 1}, coverage(body + 4));
        return over(out, Color{0.2f, 0.2f, 0.24f, 1}, coverage(hole));
    });
}

// Hit markers: four short ticks on the diagonals around the aim point, white with a dark rim so
// they read on sky and snow; drawn tinted. The kill marker's ticks are longer and bolder, and a
// thin ring closes them.
Image hitMarker(float inner, float outer, float half, float ring) {
    const float c = 32;
    return paint(64, 64, [&](Vec2 p) {
        float shape = 1e9f;
        const float k = 0.70710678f;
        const Vec2 dirs[] = {{k, k}, {-k, k}, {k, -k}, {-k, -k}};
        for (Vec2 d : dirs)
            shape = std::min(shape, sdSegment(p, Vec2(c) + d * inner, Vec2(c) + d * outer, half));
        if (ring > 0) shape = std::min(shape, std::abs(sdCircle(p, Vec2(c), ring)) - 0.9f);
        Color out = over(kClear, Color{0, 0, 0, 0.55f}, coverage(shape - 1.4f));
        return over(out, Color{1, 1, 1, 1}, coverage(shape));
    });
}

}  // namespace

BuiltinPainter builtinTexturePainter(std::string_view name) {
    if (name == "white") return [] { return Image(4, 4, Pixel{255, 255, 255, 255}); };
    if (name == "crosshair") return crosshair;
    if (name == "hitmarker") return [] { return hitMarker(13, 25, 1.8f, 0); };
    if (name == "killmarker") return [] { return hitMarker(12, 26, 2.6f, 29); };
    if (name == "scope") return scope;
    if (name == "ironsights") return ironSights;
    if (name == "star") return star;
    if (name == "coin") return coin;
    if (name == "lock") return lock;
    return nullptr;
}

}  // namespace engine
