#include "engine/render/gl_shaders.h"

#include "engine/render/tone_curve.h"

namespace engine {
namespace {

// How much of a point `d` metres away the air hides: none before uFogRange.x, all of it at
// uFogRange.y, rising fastest near the start as haze does.
const char* kFogAmount = R"(
uniform vec3 uEye;
uniform vec2 uFogRange;
uniform float uFogOn;
float fogAmount(float d) {
    float x = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    return x * (2.0 - x) * uFogOn;
}
)";

// The air's own light along a view direction: the fog, brighter towards the sun. The sky and
// the fog on far surfaces share it, so a distant ridge fades into the sky behind it.
const char* kAirLight = R"(
uniform vec3 uSunDirection;
uniform vec3 uSunLight;
uniform vec3 uFogLight;
uniform float uHaze;
vec3 sunHaze(float towardsSun) {
    float s = max(towardsSun, 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    return uSunLight * (uHaze * (0.25 * s8 + 0.75 * s8 * s8 * s8));
}
)";

// Where each drawn copy of a mesh stands: one matrix an instance, as instanceAttributes() sends it.
const char* kInstanceModel = R"(
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
)";

// Light is worked out per vertex: the faces of the low-poly shapes are flat, so that is exact on
// them and close enough on the round ones, and it keeps the per-pixel work to what changes
// across a face: shadow, grain, point lights, fog and the tone curve.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 iMaterial;
uniform mat4 uViewProj;
uniform mat4 uShadow0;
uniform mat4 uShadow1;
uniform vec2 uShadowOffset;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vWorld;
out vec4 vColor;
out vec3 vAmbient;
out vec3 vSun;
out vec3 vAir;
out vec3 vShadow0;
out vec3 vShadow1;
out vec3 vDetailPos;
out vec3 vWeights;
flat out vec2 vDetail;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // For rotation times scale the inverse transpose is the model matrix over the squared
    // scales, which saves sending a normal matrix per instance.
    vec3 scale2 = max(vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz)), vec3(1e-12));
    vec3 n = normalize(mat3(model) * (aNormal / scale2));
    vec4 c = iColor * aColor;
    vColor = vec4(c.rgb * c.rgb, c.a);
    if (iMaterial.w > 0.5) {
        // Light given off: whatever the sun and the shade, it shows as its colour.
        vAmbient = fromScreen(c.rgb) / max(vColor.rgb, vec3(1e-4));
        vSun = vec3(0.0);
    } else {
        vAmbient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vSun = uSunLight * max(dot(n, -uSunDirection), 0.0);
    }
    vAir = uFogLight + sunHaze(dot(normalize(world.xyz - uEye), -uSunDirection));
    // The receiving point moves out along its normal by about a texel of each cascade, so a
    // surface does not shadow itself.
    vShadow0 = (uShadow0 * vec4(world.xyz + n * uShadowOffset.x, 1.0)).xyz;
    vShadow1 = (uShadow1 * vec4(world.xyz + n * uShadowOffset.y, 1.0)).xyz;
    // Detail in the object's own metres, so the grain stays on a thing that moves or falls; each
    // face takes it from the side it faces most.
    vec3 scale = sqrt(scale2);
    vDetailPos = aPosition * scale * iMaterial.z;
    // Sharply: a gentle slope takes its grain from above alone, one fetch a pixel.
    vec3 w = abs(normalize(aNormal / scale));
    w *= w;
    w *= w;
    w *= w;
    vWeights = w / (w.x + w.y + w.z);
    vDetail = iMaterial.xy;
    gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in vec3 vAmbient;
in vec3 vSun;
in vec3 vAir;
in vec3 vShadow0;
in vec3 vShadow1;
in vec3 vDetailPos;
in vec3 vWeights;
flat in vec2 vDetail;
uniform sampler2DArray uDetail;
uniform sampler2DShadow uShadowMap;
#ifdef POINT_LIGHTS
// Point lights: position and 1 / range squared, colour times intensity.
uniform vec4 uPointPlace[4];
uniform vec3 uPointColor[4];
#endif
out vec4 outColor;

float detail() {
    // Faces turned less than this towards a side skip its fetch; their share reads as the mean.
    const float skip = 0.05;
    float d = 0.0;
    vec3 w = vWeights;
    if (w.x > skip) d += w.x * texture(uDetail, vec3(vDetailPos.zy, vDetail.x)).r; else d += w.x * 0.5;
    if (w.y > skip) d += w.y * texture(uDetail, vec3(vDetailPos.xz, vDetail.x)).r; else d += w.y * 0.5;
    if (w.z > skip) d += w.z * texture(uDetail, vec3(vDetailPos.xy, vDetail.x)).r; else d += w.z * 0.5;
    return 1.0 + vDetail.y * (2.0 * d - 1.0);
}

// 1 in full sun, 0 in shadow. The detail cascade holds the left half of the map, the wide one
// the right half; towards the wide one's edge the shadow fades out instead of ending in a line.
float sunShadow() {
    vec3 s = vShadow0;
    vec2 e = abs(s.xy - vec2(0.25, 0.5)) * vec2(4.0, 2.0);
    float fade = 0.0;
    if (max(e.x, e.y) > 0.96) {
        s = vShadow1;
        e = abs(s.xy - vec2(0.75, 0.5)) * vec2(4.0, 2.0);
        float edge = max(e.x, e.y);
        if (edge >= 0.98) return 1.0;
        fade = smoothstep(0.8, 0.98, edge);
    }
    s.z = min(s.z, 0.9999);
    return mix(texture(uShadowMap, s), 1.0, fade);
}

// Branches, not selections, around the texture work: a selection would do it for every pixel.
void main() {
    vec3 light = vAmbient;
    if (vSun.r + vSun.g + vSun.b > 0.0) light += vSun * sunShadow();
#ifdef POINT_LIGHTS
    // Four, unused ones dark: a loop as long as a uniform costs more than the unrolled four.
    for (int i = 0; i < 4; ++i) {
        vec3 d = uPointPlace[i].xyz - vWorld;
        float k = clamp(1.0 - dot(d, d) * uPointPlace[i].w, 0.0, 1.0);
        light += uPointColor[i] * (k * k);
    }
#endif
    vec3 albedo = vColor.rgb;
    if (vDetail.x >= 0.0) albedo *= detail();
    vec3 toPoint = vWorld - uEye;
    float fog = fogAmount(sqrt(dot(toPoint, toPoint)));
    outColor = vec4(toScreen(mix(albedo * light, vAir, fog)), vColor.a);
}
)";

const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

const char* kShadowFragment = R"(
void main() {
}
)";

// A fine grid over the screen: the sky changes slowly across it, so it is worked out per vertex,
// the cloud layer's texture too; the pixels only sharpen the clouds' edges and add the sun.
const char* kSkyVertex = R"(
layout(location = 0) in vec2 aNdc;
uniform mat4 uInverseViewProj;
uniform float uFarDepth;  // the far plane's clip depth: 1, or 0 where depth runs reversed
// The sky's colours as written: the gradient runs between them as the eye sees them.
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform sampler2DArray uDetail;
uniform float uCloudLayer;
uniform float uClouds;
uniform vec3 uCloudLight;
uniform vec2 uCloudShift;
out vec3 vDir;
out vec3 vSky;
out vec4 vCloud;  // rgb its colour, a how thick it is here
void main() {
    vec4 far = uInverseViewProj * vec4(aNdc, uFarDepth, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vDir = dir;
    vec3 c = fromScreen(dir.y >= 0.0 ? mix(uHorizon, uTop, sqrt(dir.y))
                                     : mix(uHorizon, uGround, clamp(-dir.y * 12.0, 0.0, 1.0)));
    float s = dot(dir, -uSunDirection);
    vSky = toScreen(c + sunHaze(s));
    float sunSide = max(s, 0.0);
    vCloud.rgb = toScreen(uCloudLight + sunHaze(s) * 1.5 + uSunLight * (0.3 * sunSide * sunSide));
    // A layer of cloud overhead, seen ever flatter towards the horizon, where it thins out.
    float thick = 0.0;
    if (dir.y > 0.0 && uClouds > 0.0) {
        vec2 uv = dir.xz / (dir.y + 0.1) * 0.3 + uCloudShift;
        float n = textureLod(uDetail, vec3(uv, uCloudLayer), 1.0).r;
        thick = (n - (1.0 - uClouds)) * smoothstep(0.0, 0.25, dir.y);
    }
    vCloud.a = thick;
    gl_Position = vec4(aNdc, uFarDepth, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 vDir;
in vec3 vSky;
in vec4 vCloud;
uniform vec3 uSunDisc;
out vec4 outColor;
void main() {
    float cover = clamp(vCloud.a * 7.0, 0.0, 1.0);
    vec3 c = mix(vSky, vCloud.rgb, cover * 0.9);
    float s = dot(normalize(vDir), -uSunDirection);
    c += uSunDisc * (smoothstep(0.99955, 0.9998, s) * (1.0 - cover));
    outColor = vec4(c, 1.0);
}
)";

const char* kParticleVertex = R"(
layout(location = 0) in vec4 iCentreSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1) * 2.0 - 1.0;
    vec4 eye = uView * vec4(iCentreSize.xyz, 1.0);
    eye.xy += corner * iCentreSize.w * 0.5;
    vCorner = corner;
    vColor = iColor;
    vWorld = iCentreSize.xyz;
    gl_Position = uProj * eye;
}
)";

// Particles are the colours they are given (a flame is as bright as it says); only the air in
// front of them changes them.
const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.003) discard;
    outColor = vec4(mix(vColor.rgb, uFogColor, fogAmount(length(vWorld - uEye))), a);
}
)";

const char* kVersion = "#version 330 core\n";

}  // namespace

const GlShaderSources& glShaderSources() {
    static const GlShaderSources sources = [] {
        const std::string v = kVersion;
        const std::string air = std::string(kFogAmount) + kAirLight + toneCurveGlsl();
        GlShaderSources s;
        s.meshVertex = v + kInstanceModel + air + kMeshVertex;
        s.meshFragment = v + air + kMeshFragment;
        s.meshFragmentWithPointLights = v + "#define POINT_LIGHTS\n" + air + kMeshFragment;
        s.shadowVertex = v + kInstanceModel + kShadowVertex;
        s.shadowFragment = v + kShadowFragment;
        s.skyVertex = v + air + kSkyVertex;
        s.skyFragment = v + kAirLight + kSkyFragment;
        s.particleVertex = v + kParticleVertex;
        s.particleFragment = v + kFogAmount + kParticleFragment;
        return s;
    }();
    return sources;
}

}  // namespace engine
