#include "engine/render/gl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/input/event_pump.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/gl_painter_2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/point_light.h"
#include "engine/render/render_world.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace engine {
namespace {

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // For rotation times scale the inverse transpose is the model matrix over the squared
    // scales, which saves sending a normal matrix per instance.
    vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vNormal = mat3(iModel0.xyz, iModel1.xyz, iModel2.xyz) * (aNormal / max(scale2, vec3(1e-12)));
    vColor = iColor * aColor;
    gl_Position = uViewProj * world;
}
)";

// Shared by the mesh and particle shaders.
#define FOG_FUNCTION                                                                              \
    "uniform vec3 uEye;\n"                                                                        \
    "uniform vec3 uFogColor;\n"                                                                   \
    "uniform vec2 uFogRange;\n"                                                                   \
    "uniform float uFogOn;\n"                                                                     \
    "vec3 fogged(vec3 c, vec3 world) {\n"                                                         \
    "    float d = length(world - uEye);\n"                                                       \
    "    float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);\n" \
    "    return mix(c, uFogColor, f * uFogOn);\n"                                                 \
    "}\n"

const char* kMeshFragment = "#version 330 core\n" FOG_FUNCTION R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
// Point lights: position and 1 / range squared, colour times intensity.
uniform int uPointCount;
uniform vec4 uPointPlace[4];
uniform vec3 uPointColor[4];
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float sun = max(dot(n, -uSunDirection), 0.0);
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * sun;
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPlace[i].xyz - vWorld;
        float k = clamp(1.0 - dot(d, d) * uPointPlace[i].w, 0.0, 1.0);
        light += uPointColor[i] * (k * k * max(dot(n, normalize(d)), 0.0));
    }
    vec3 lit = vColor.rgb * light;
    outColor = vec4(fogged(lit, vWorld), vColor.a);
}
)";

// One triangle that covers the screen; the fragment finds its view ray from the inverse
// view-projection.
const char* kSkyVertex = R"(#version 330 core
uniform float uFarDepth;
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, uFarDepth, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform float uFarDepth;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 outColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, uFarDepth, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6))
                          : mix(uHorizon, uGround, clamp(-dir.y * 12.0, 0.0, 1.0));
    float s = max(dot(dir, -uSunDirection), 0.0);
    c += uSunColor * (smoothstep(0.9994, 0.9997, s) + pow(s, 90.0) * 0.25);
    outColor = vec4(c, 1.0);
}
)";

const char* kParticleVertex = R"(#version 330 core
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

const char* kParticleFragment = "#version 330 core\n" FOG_FUNCTION R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
out vec4 outColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.003) discard;
    outColor = vec4(fogged(vColor.rgb, vWorld), a);
}
)";

// Vertex colours of meshes built in code; the others read a constant white.
constexpr GLuint kVertexColorAttribute = 7;

Vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Planes of the view volume as (normal, distance) with the inside positive; clip depth runs
// from -w to w, or from 0 to w with `zeroToOne`.
std::array<glm::vec4, 6> frustumPlanes(const Mat4& m, bool zeroToOne) {
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<glm::vec4, 6> p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, zeroToOne ? r2 : r3 + r2, r3 - r2};
    for (auto& plane : p) plane /= glm::length(Vec3(plane));
    return p;
}

// The model matrix's four columns, then the colour.
void instanceAttributes(GLsizeiptr base) {
    const GLsizei stride = sizeof(float) * 20;
    for (GLuint i = 0; i < 5; ++i)
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + static_cast<GLsizeiptr>(sizeof(float) * 4 * i)));
}

}  // namespace

GlRenderer::GlRenderer(std::unique_ptr<Window> window) : window_(std::move(window)) {
    followSurface();
}

void GlRenderer::followSurface() {
    int w = 0, h = 0;
    window_->drawableSize(w, h);
    setSize(w, h);
}

// Before anything of the frame is laid out, so the UI, the overlay and the cameras all draw for
// the size the surface has now.
void GlRenderer::beginFrame(Game&) {
    followSurface();
}

std::unique_ptr<GlRenderer> GlRenderer::create(std::unique_ptr<Window> window, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(std::move(window)));
    if (!r->setUp(error)) return nullptr;
    return r;
}

GlRenderer::~GlRenderer() {
    painter_.reset();
    for (MeshBuffers& m : meshes_) release(m);
    for (auto& [data, m] : customMeshes_) release(m.buffers);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    // The programs are members declared after the window, so they go while the context lives.
}

bool GlRenderer::setUp(std::string& error) {
    std::string why;
    if (!meshProgram_.build(kMeshVertex, kMeshFragment, why) ||
        !skyProgram_.build(kSkyVertex, kSkyFragment, why) ||
        !particleProgram_.build(kParticleVertex, kParticleFragment, why)) {
        error = "shaders: " + why;
        return false;
    }
    if (epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control")) {
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
        reversedDepth_ = true;
    }
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depthBits_);
    Log::info("renderer: " + std::to_string(depthBits_) + "-bit depth" +
              (reversedDepth_ ? ", reversed" : ""));
    glGenBuffers(1, &instanceBuffer_);
    // Meshes without vertex colours read this constant instead.
    glVertexAttrib4f(kVertexColorAttribute, 1, 1, 1, 1);
    for (int k = 0; k < kMeshVariants; ++k)
        upload(primitiveMesh(static_cast<PrimitiveMesh>(k / kMeshDetailLevels), k % kMeshDetailLevels),
               meshes_[static_cast<size_t>(k)]);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    for (GLuint a = 0; a < 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<void*>(a * 4 * sizeof(float)));
    }
    glBindVertexArray(0);
    painter_ = GlPainter2D::create(why);
    if (!painter_) {
        error = "2D shaders: " + why;
        return false;
    }
    // Every program is built by now, the 2D painter's too, so the shader compiler's own tables
    // can go: in the software driver they are some 6 MB. A program built later brings them back.
    if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
    return true;
}

void GlRenderer::upload(const MeshData& data, MeshBuffers& m) {
    // Positions as floats, normals and colours as bytes: 16 or 20 bytes a vertex instead of 40,
    // which counts for terrains (the GPU's memory is the machine's own under a software driver).
    const bool colored = !data.colors.empty() && data.colors.size() == data.positions.size();
    const size_t stride = colored ? 20 : 16;
    std::vector<std::uint8_t> packed(data.positions.size() * stride);
    auto normalByte = [](float v) {
        return static_cast<std::int8_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 127));
    };
    auto colorByte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    for (size_t i = 0; i < data.positions.size(); ++i) {
        std::uint8_t* v = packed.data() + i * stride;
        std::memcpy(v, &data.positions[i], sizeof(Vec3));
        const Vec3 n = i < data.normals.size() ? data.normals[i] : Vec3(0, 1, 0);
        const std::int8_t nb[4] = {normalByte(n.x), normalByte(n.y), normalByte(n.z), 0};
        std::memcpy(v + 12, nb, 4);
        if (colored) {
            const Color& c = data.colors[i];
            const std::uint8_t cb[4] = {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)};
            std::memcpy(v + 16, cb, 4);
        }
    }
    const auto gStride = static_cast<GLsizei>(stride);
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size()), packed.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, gStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_BYTE, GL_TRUE, gStride, reinterpret_cast<void*>(12));
    if (colored) {
        glEnableVertexAttribArray(kVertexColorAttribute);
        glVertexAttribPointer(kVertexColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, gStride,
                              reinterpret_cast<void*>(16));
    }
    glGenBuffers(1, &m.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    if (data.positions.size() <= 0xffff) {
        const std::vector<std::uint16_t> small(data.indices.begin(), data.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * sizeof(std::uint16_t)),
                     small.data(), GL_STATIC_DRAW);
        m.indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexType = GL_UNSIGNED_INT;
    }
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint a = 2; a <= 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    instanceAttributes(0);
    glBindVertexArray(0);
}

void GlRenderer::release(MeshBuffers& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
    m = MeshBuffers{};
}

void GlRenderer::useCustomMesh(const std::shared_ptr<const MeshData>& mesh) {
    CustomMesh& entry = customMeshes_[mesh.get()];
    // The same address may hold a newer mesh once an older one is gone.
    if (entry.source.lock() == mesh) return;
    if (entry.buffers.vao) release(entry.buffers);
    entry.source = mesh;
    upload(*mesh, entry.buffers);
}

void GlRenderer::freeUnusedCustomMeshes() {
    for (auto it = customMeshes_.begin(); it != customMeshes_.end();)
        if (it->second.source.expired()) {
            release(it->second.buffers);
            it = customMeshes_.erase(it);
        } else {
            ++it;
        }
}

Vec2 GlRenderer::pointerScale() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->sdl(), &w, &h);
    if (w <= 0 || h <= 0) return {1, 1};
    return {static_cast<float>(width()) / static_cast<float>(w),
            static_cast<float>(height()) / static_cast<float>(h)};
}

void GlRenderer::setDisplayMode(const DisplayMode& mode) {
    // The windowed size first, so leaving fullscreen lands on it.
    window_->setWindowedSize(mode.width, mode.height);
    if (window_->isFullscreen() != mode.fullscreen) window_->setFullscreen(mode.fullscreen);
    if (window_->vsync() != mode.vsync) window_->setVsync(mode.vsync);
}

Renderer::DisplayMode GlRenderer::displayMode() const {
    DisplayMode mode;
    mode.fullscreen = window_->isFullscreen();
    window_->windowedSize(mode.width, mode.height);
    mode.vsync = window_->vsync();
    return mode;
}

void GlRenderer::attach(Game& game, EventPump& pump) {
    // A window draws no faster than its display shows: vsync does that where the driver honours
    // it, the game loop's cap where it does not. Offscreen frames are shown to no one, and the
    // tests and benchmarks that draw them want them as fast as they come.
    if (!window_->offscreen()) game.app().setDisplayFrameRate(window_->refreshRate());
    std::weak_ptr<int> alive = alive_;
    pump.addHandler(EventPump::kWindow, [this, alive, &game](const SDL_Event& e) {
        if (alive.expired()) return false;
        switch (e.type) {
            case SDL_QUIT:
                game.quit();
                return true;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    game.quit();
                    return true;
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
                if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED && !window_->offscreen())
                    game.app().setDisplayFrameRate(window_->refreshRate());
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) {
                    window_->setFullscreen(!window_->isFullscreen());
                    fullscreenSwitched(window_->isFullscreen());
                    return true;
                }
                if (e.key.keysym.sym == SDLK_F12) {
                    requestScreenshot(newScreenshotPath(game.dataDir()));
                    return true;
                }
                break;
            default:
                break;
        }
        return false;
    });
}

void GlRenderer::gather(const RenderWorld& world) {
    candidates_.clear();
    candidates_.reserve(world.meshes.size());
    freeUnusedCustomMeshes();
    world.meshes.each([&](MeshRenderer& mr) {
        if (!mr.isActiveAndEnabled() || mr.color.a <= 0) return;
        const std::shared_ptr<const MeshData>& custom = mr.customMesh();
        if (custom && custom->indices.empty()) return;
        const Mat4 model = mr.transform().localToWorld();
        Candidate c;
        std::memcpy(c.data.model, glm::value_ptr(model), sizeof c.data.model);
        c.data.color[0] = mr.color.r;
        c.data.color[1] = mr.color.g;
        c.data.color[2] = mr.color.b;
        c.data.color[3] = mr.color.a;
        const MeshData& data = mr.meshData();
        c.centre = Vec3(model * glm::vec4(data.boundingCentre, 1));
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        c.radius = data.boundingRadius * scale;
        c.layer = mr.object().layer();
        c.mesh = static_cast<int>(mr.mesh);
        c.custom = custom.get();
        if (custom) useCustomMesh(custom);
        candidates_.push_back(c);
    });
}

bool GlRenderer::sameInputsAsLastFrame(const RenderWorld* world, const std::vector<Camera*>& cameras) {
    FrameInputs& in = inputs_;
    in.width = width();
    in.height = height();
    in.environment = EnvironmentSettings{};
    in.cameras.clear();
    in.meshes.clear();
    in.customMeshes.clear();
    in.lights.clear();
    in.particles.clear();
    if (world && !cameras.empty()) {
        if (const Environment* env = world->environment()) in.environment = env->settings;
        for (const Camera* cam : cameras)
            in.cameras.push_back({cam->viewMatrix(), cam->transform().position(), cam->fieldOfView,
                                  cam->nearClipPlane, cam->farClipPlane, cam->clearFlags, cam->cullingMask});
        in.meshes = candidates_;
        world->meshes.each([&](MeshRenderer& mr) {
            if (mr.customMesh()) in.customMeshes.push_back(mr.customMesh());
        });
        world->pointLights.each([&](PointLight& l) {
            if (!l.isActiveAndEnabled()) return;
            const Vec3 at = l.transform().position();
            in.lights.insert(in.lights.end(), {at.x, at.y, at.z, l.range, l.color.r, l.color.g, l.color.b,
                                               l.currentIntensity(), static_cast<float>(l.object().layer())});
        });
        world->particles.each([&](ParticleBurst& burst) {
            if (!burst.isActiveAndEnabled()) return;
            for (const ParticleBurst::Particle& p : burst.particles()) {
                const Color c = burst.colorOf(p);
                in.particles.insert(in.particles.end(),
                                    {p.position.x, p.position.y, p.position.z, burst.sizeOf(p), c.r, c.g, c.b,
                                     c.a, static_cast<float>(burst.object().layer())});
            }
        });
    }
    in.flat = drawList2D().items();
    in.pictures.clear();
    for (const DrawItem& item : in.flat) in.pictures.push_back(item.texture ? item.texture->id() : 0);
    const bool same = in == lastInputs_;
    std::swap(inputs_, lastInputs_);
    return same;
}

bool GlRenderer::drawFrame(Scene& scene, bool mustDraw) {
    const RenderWorld* world = scene.findExt<RenderWorld>();
    std::vector<Camera*> cameras;
    if (world) cameras = world->drawingCameras();
    if (!cameras.empty()) gather(*world);
    const bool same = sameInputsAsLastFrame(world, cameras);
    lastStill_ = skipStillFrames_ && same && !mustDraw && !exposed_;
    exposed_ = false;
    if (lastStill_) return false;

    lastInstances_ = lastDrawCalls_ = 0;
    lastTriangles_ = 0;
    glViewport(0, 0, width(), height());
    glDepthMask(GL_TRUE);
    glClearDepth(reversedDepth_ ? 0.0 : 1.0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (world) {
        static const EnvironmentSettings defaults;
        const Environment* envComponent = world->environment();
        const EnvironmentSettings& env = envComponent ? envComponent->settings : defaults;
        for (Camera* cam : cameras) drawCamera(*cam, *world, env);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    painter_->paint(drawList2D().items(), width(), height());
    return true;
}

void GlRenderer::drawCamera(const Camera& camera, const RenderWorld& world, const EnvironmentSettings& env) {
    const Mat4 view = camera.viewMatrix();
    const Mat4 proj = camera.projectionMatrix(aspect(), reversedDepth_);
    const Mat4 viewProj = proj * view;
    const Vec3 eye = camera.transform().position();

    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawMeshes(camera, world, viewProj, eye, env);
    // The sky goes behind what is drawn, shading only the pixels still empty.
    if (camera.clearFlags == CameraClear::Sky) drawSky(viewProj, eye, env);
    drawParticles(camera, world, view, proj, eye, env);
}

void GlRenderer::drawSky(const Mat4& viewProj, const Vec3& eye, const EnvironmentSettings& env) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(nearerOrEqual());
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    skyProgram_.use();
    skyProgram_.set("uInverseViewProj", glm::inverse(viewProj));
    skyProgram_.set("uFarDepth", reversedDepth_ ? 0.0f : 1.0f);
    skyProgram_.set("uEye", eye);
    skyProgram_.set("uTop", rgb(env.skyTopColor));
    skyProgram_.set("uHorizon", rgb(env.skyHorizonColor));
    skyProgram_.set("uGround", rgb(env.groundColor));
    skyProgram_.set("uSunDirection", glm::normalize(env.sunDirection + Vec3(0, -1e-6f, 0)));
    skyProgram_.set("uSunColor", rgb(env.sunColor) * env.sunIntensity);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++lastDrawCalls_;
    glDepthMask(GL_TRUE);
}

int GlRenderer::pickPointLights(const Camera& camera, const RenderWorld& world,
                                const std::array<glm::vec4, 6>& planes, const Vec3& eye) {
    // The lights whose reach is in view, brightest to this eye first: a flash beside the target
    // outranks a lamp far down the street.
    std::vector<std::pair<float, const PointLight*>>& found = pointOrder_;
    found.clear();
    world.pointLights.each([&](PointLight& l) {
        if (!l.isActiveAndEnabled() || !camera.drawsLayer(l.object().layer())) return;
        const float strength = l.currentIntensity();
        if (strength <= 0 || l.range <= 0) return;
        const Vec3 at = l.transform().position();
        for (const auto& p : planes)
            if (glm::dot(Vec3(p), at) + p.w < -l.range) return;
        const float d2 = glm::dot(at - eye, at - eye);
        found.emplace_back(-strength * l.range * l.range / (d2 + l.range * l.range), &l);
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const int n = std::min(static_cast<int>(found.size()), kMaxPointLights);
    for (int i = 0; i < n; ++i) {
        const PointLight& l = *found[static_cast<size_t>(i)].second;
        pointPlaces_[static_cast<size_t>(i)] = glm::vec4(l.transform().position(), 1 / (l.range * l.range));
        pointColors_[static_cast<size_t>(i)] = rgb(l.color) * l.currentIntensity();
    }
    return n;
}

void GlRenderer::drawMeshes(const Camera& camera, const RenderWorld& world, const Mat4& viewProj,
                            const Vec3& eye, const EnvironmentSettings& env) {
    const auto planes = frustumPlanes(viewProj, reversedDepth_);
    // Below these sizes on screen (pixels across its bounds) a shape is drawn at the next coarser
    // level: at that size the extra facets cannot be told apart.
    constexpr float kDetailBelowPixels[kMeshDetailLevels - 1] = {80, 20, 8};
    const float pixelsPerUnitAtOne =
        static_cast<float>(height()) / (2 * std::tan(glm::radians(camera.fieldOfView) / 2));
    // Nearest first, so the depth test spares the shading of what lies behind.
    order_.clear();
    for (size_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& c = candidates_[i];
        if (!camera.drawsLayer(c.layer)) continue;
        bool inside = true;
        for (const auto& p : planes)
            if (glm::dot(Vec3(p), c.centre) + p.w < -c.radius) {
                inside = false;
                break;
            }
        if (inside) order_.emplace_back(glm::length(c.centre - eye), static_cast<int>(i));
    }
    std::sort(order_.begin(), order_.end());
    for (auto& b : batches_) b.clear();
    for (auto& [data, m] : customMeshes_) m.batch.clear();
    for (const auto& [distance, index] : order_) {
        const Candidate& c = candidates_[static_cast<size_t>(index)];
        if (c.custom) {
            customMeshes_[c.custom].batch.push_back(c.data);
            continue;
        }
        const float pixels = 2 * c.radius * pixelsPerUnitAtOne / std::max(distance, 1e-3f);
        int level = 0;
        while (level < kMeshDetailLevels - 1 && pixels < kDetailBelowPixels[level]) ++level;
        batches_[static_cast<size_t>(c.mesh * kMeshDetailLevels + level)].push_back(c.data);
    }
    size_t total = 0;
    for (const auto& b : batches_) total += b.size();
    for (const auto& [data, m] : customMeshes_) total += m.batch.size();
    if (total == 0) return;

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    GLsizeiptr offset = 0;
    std::array<GLsizeiptr, kMeshVariants> offsets{};
    for (size_t k = 0; k < batches_.size(); ++k) {
        offsets[k] = offset;
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(batches_[k].size() * sizeof(Instance));
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, batches_[k].data());
        offset += bytes;
    }
    for (auto& [data, m] : customMeshes_) {
        m.offset = offset;
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(m.batch.size() * sizeof(Instance));
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, m.batch.data());
        offset += bytes;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(nearerOrEqual());
    glEnable(GL_CULL_FACE);
    // Triangles wind so that (b - a) x (c - a) points outwards; in this left-handed view that
    // reads clockwise on screen.
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    meshProgram_.use();
    meshProgram_.set("uViewProj", viewProj);
    meshProgram_.set("uEye", eye);
    meshProgram_.set("uSunDirection", glm::normalize(env.sunDirection + Vec3(0, -1e-6f, 0)));
    meshProgram_.set("uSunColor", rgb(env.sunColor) * env.sunIntensity);
    meshProgram_.set("uAmbientSky", rgb(env.ambientColor));
    meshProgram_.set("uAmbientGround", rgb(env.ambientColor) * 0.55f + rgb(env.groundColor) * 0.1f);
    meshProgram_.set("uFogColor", rgb(env.fogColor));
    meshProgram_.set("uFogRange", Vec2(env.fogStart, env.fogEnd));
    meshProgram_.set("uFogOn", env.fog ? 1.0f : 0.0f);
    const int lights = pickPointLights(camera, world, planes, eye);
    meshProgram_.set("uPointCount", lights);
    meshProgram_.set("uPointPlace", pointPlaces_.data(), lights);
    meshProgram_.set("uPointColor", pointColors_.data(), lights);
    auto draw = [&](const MeshBuffers& m, const std::vector<Instance>& batch, GLsizeiptr at) {
        if (batch.empty()) return;
        glBindVertexArray(m.vao);
        instanceAttributes(at);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, m.indexType, nullptr,
                                static_cast<GLsizei>(batch.size()));
        ++lastDrawCalls_;
        lastInstances_ += static_cast<int>(batch.size());
        lastTriangles_ += static_cast<long long>(batch.size()) * m.indexCount / 3;
    };
    for (size_t k = 0; k < batches_.size(); ++k) draw(meshes_[k], batches_[k], offsets[k]);
    for (const auto& [data, m] : customMeshes_) draw(m.buffers, m.batch, m.offset);
    glBindVertexArray(0);
}

void GlRenderer::drawParticles(const Camera& camera, const RenderWorld& world, const Mat4& view,
                               const Mat4& proj, const Vec3& eye, const EnvironmentSettings& env) {
    particleData_.clear();
    world.particles.each([&](ParticleBurst& burst) {
        if (!burst.isActiveAndEnabled() || !camera.drawsLayer(burst.object().layer())) return;
        for (const ParticleBurst::Particle& p : burst.particles()) {
            const Color c = burst.colorOf(p);
            particleData_.insert(particleData_.end(), {p.position.x, p.position.y, p.position.z,
                                                       burst.sizeOf(p), c.r, c.g, c.b, c.a});
        }
    });
    if (particleData_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)),
                 particleData_.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    particleProgram_.use();
    particleProgram_.set("uView", view);
    particleProgram_.set("uProj", proj);
    particleProgram_.set("uEye", eye);
    particleProgram_.set("uFogColor", rgb(env.fogColor));
    particleProgram_.set("uFogRange", Vec2(env.fogStart, env.fogEnd));
    particleProgram_.set("uFogOn", env.fog ? 1.0f : 0.0f);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleData_.size() / 8));
    ++lastDrawCalls_;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

bool GlRenderer::readFrame(Image& out) {
    Image img(width(), height());
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, img.data());
    if (glGetError() != GL_NO_ERROR) return false;
    img.flipVertically();
    // The picture is the screen: nothing shows through it.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            Pixel p = img.pixel(x, y);
            p.a = 255;
            img.setPixel(x, y, p);
        }
    out = std::move(img);
    return true;
}

void GlRenderer::present() {
    window_->swap();
}

}  // namespace engine
