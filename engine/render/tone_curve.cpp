#include "engine/render/tone_curve.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// A filmic curve (toe, straight part, shoulder) scaled so that light up to about 0.3 passes
// almost unchanged and the shoulder reaches white at kWhite.
constexpr float kA = 0.22f, kB = 0.30f, kC = 0.10f, kD = 0.20f, kE = 0.01f, kF = 0.30f;
constexpr float kPreScale = 1.6f;
constexpr float kWhite = 6.0f;

constexpr float filmic(float x) {
    return (x * (kA * x + kC * kB) + kD * kE) / (x * (kA * x + kB) + kD * kF) - kE / kF;
}
constexpr float kWhiteScale = 1 / filmic(kWhite);

}  // namespace

float toneCurve(float x) {
    return std::clamp(filmic(std::max(x, 0.0f) * kPreScale) * kWhiteScale, 0.0f, 1.0f);
}

float inverseToneCurve(float y) {
    // The curve is a ratio of two quadratics, so its inverse is a root of one.
    const float t = std::clamp(y, 0.0f, 0.985f) / kWhiteScale + kE / kF;
    const float a = kA * (t - 1), b = kB * (t - kC), c = kD * (t * kF - kE);
    const float x = (-b - std::sqrt(std::max(b * b - 4 * a * c, 0.0f))) / (2 * a);
    return std::max(x, 0.0f) / kPreScale;
}

Vec3 lightForScreenColor(const Color& c, float exposure) {
    const float e = std::max(exposure, 1e-3f);
    return Vec3(inverseToneCurve(c.r * c.r), inverseToneCurve(c.g * c.g), inverseToneCurve(c.b * c.b)) / e;
}

const std::string& toneCurveGlsl() {
    static const std::string glsl = [] {
        char buf[1536];
        std::snprintf(buf, sizeof buf,
                      "uniform float uExposure;\n"
                      "vec3 filmic(vec3 x) {\n"
                      "    return (x * (%.4f * x + %.6f) + %.6f) / (x * (%.4f * x + %.4f) + %.6f) - %.6f;\n"
                      "}\n"
                      "vec3 toScreen(vec3 light) {\n"
                      "    vec3 y = filmic(max(light, vec3(0.0)) * (uExposure * %.4f)) * %.6f;\n"
                      "    return sqrt(clamp(y, 0.0, 1.0));\n"
                      "}\n"
                      // The curve is a ratio of two quadratics, so its inverse is a root of one.
                      "vec3 fromScreen(vec3 c) {\n"
                      "    vec3 t = min(c * c, vec3(0.985)) / %.6f + %.6f;\n"
                      "    vec3 a = %.4f * (t - 1.0), b = %.4f * (t - %.4f), k = %.4f * (t * %.4f - %.4f);\n"
                      "    vec3 x = (-b - sqrt(max(b * b - 4.0 * a * k, 0.0))) / (2.0 * a);\n"
                      "    return max(x, 0.0) / (uExposure * %.4f);\n"
                      "}\n",
                      kA, kC * kB, kD * kE, kA, kB, kD * kF, kE / kF, kPreScale, kWhiteScale, kWhiteScale,
                      kE / kF, kA, kB, kC, kD, kF, kE, kPreScale);
        return std::string(buf);
    }();
    return glsl;
}

}  // namespace engine
