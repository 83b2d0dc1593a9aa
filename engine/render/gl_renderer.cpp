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
#include "engine/render/detail_texture.h"
#include "engine/render/environment.h"
#include "engine/render/gl_painter_2d.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/point_light.h"
#include "engine/render/render_world.h"
#include "engine/render/shadow_fit.h"
#include "engine/render/texture.h"
#include "engine/render/tone_curve.h"
#include "engine/render/window.h"

namespace engine {
namespace {

Vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}
// A colour as written to linear light: shading adds and multiplies light, not screen values.
Vec3 linear(const Color& c) {
    return {c.r * c.r, c.g * c.g, c.b * c.b};
}

// The layer of each material's grain in the detail texture; -1 for none.
struct DetailLayers {
    std::array<int, kMaterialCount> of{};
    int count = 0;  // the materials' layers; the clouds' layer follows
    DetailLayers() {
        for (int m = 0; m < kMaterialCount; ++m)
            of[static_cast<size_t>(m)] = hasDetail(Material(m)) ? count++ : -1;
    }
};
const DetailLayers kDetailLayers;
constexpr int kDetailSize = 128;

// Every layer one after another, then each smaller level of the mipmap chain likewise: painted
// once per run, on a worker. The driver's own mipmapping of an array costs some 100 ms on the
// software renderer, most of it compiling the shaders it draws the levels with.
std::vector<std::vector<std::uint8_t>> paintDetailLayers() {
    const int layers = kDetailLayers.count + 1;
    std::vector<std::vector<std::uint8_t>> levels(1);
    std::vector<std::uint8_t>& top = levels[0];
    top.reserve(static_cast<size_t>(kDetailSize * kDetailSize * layers));
    for (int m = 0; m < kMaterialCount; ++m)
        if (kDetailLayers.of[static_cast<size_t>(m)] >= 0) {
            const auto layer = paintDetail(Material(m), kDetailSize);
            top.insert(top.end(), layer.begin(), layer.end());
        }
    const auto clouds = paintClouds(kDetailSize);
    top.insert(top.end(), clouds.begin(), clouds.end());
    for (int size = kDetailSize / 2; size >= 1; size /= 2) {
        const std::vector<std::uint8_t>& above = levels.back();
        std::vector<std::uint8_t> next(static_cast<size_t>(size * size * layers));
        const int from = size * 2;
        for (int l = 0; l < layers; ++l)
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    auto at = [&](int dx, int dy) {
                        return static_cast<int>(
                            above[static_cast<size_t>((l * from + 2 * y + dy) * from + 2 * x + dx)]);
                    };
                    next[static_cast<size_t>((l * size + y) * size + x)] =
                        static_cast<std::uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
                }
        levels.push_back(std::move(next));
    }
    return levels;
}

// Below these sizes on screen (pixels across its bounds) a shape is drawn at the next coarser
// level: at that size the extra facets cannot be told apart.
constexpr float kDetailBelowPixels[kMeshDetailLevels - 1] = {80, 20, 8};
// Things bigger than this (metres across their bounds: the ground, a terrain) are not what a
// view centres on.
constexpr float kFocusRadius = 25;
// The clip space of a cascade onto its half of the map, depth 0..1 (clip depth is that already
// when the driver maps it `zeroToOne`).
Mat4 cascadeToMap(int cascade, bool zeroToOne) {
    Mat4 m(1);
    m[0][0] = 0.25f;
    m[1][1] = 0.5f;
    m[2][2] = zeroToOne ? 1.0f : 0.5f;
    m[3] = glm::vec4(0.25f + 0.5f * static_cast<float>(cascade), 0.5f, zeroToOne ? 0.0f : 0.5f, 1);
    return m;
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

// The model matrix's four columns, the colour, then the material.
void instanceAttributes(GLsizeiptr base) {
    const GLsizei stride = sizeof(float) * 24;
    auto at = [base](int vec4s) {
        return reinterpret_cast<void*>(base + static_cast<GLsizeiptr>(sizeof(float) * 4 * vec4s));
    };
    for (GLuint i = 0; i < 5; ++i)
        glVertexAttribPointer(kModelAttribute + i, 4, GL_FLOAT, GL_FALSE, stride, at(static_cast<int>(i)));
    glVertexAttribPointer(kMaterialAttribute, 4, GL_FLOAT, GL_FALSE, stride, at(5));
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

// When setUp() fails, the half-built renderer is destroyed here. Its destructor copes with that,
// as GL ignores deletion of the name 0 and the painter pointer may be null.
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
    glDeleteTextures(1, &detailTexture_);
    glDeleteTextures(1, &shadowMap_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteFramebuffers(1, &sceneFramebuffer_);
    glDeleteRenderbuffers(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &skyVertices_);
    glDeleteBuffers(1, &skyIndices_);
    // The programs are members declared after the window, so they go while the context lives.
}

bool GlRenderer::setUp(std::string& error) {
    // The grain is painted while the shaders compile and the first scene loads.
    detailPainting_ = std::async(std::launch::async, paintDetailLayers);
    std::string why;
    const GlShaderSources& src = glShaderSources();
    if (!meshProgram_.build(src.meshVertex.c_str(), src.meshFragment.c_str(), why) ||
        !meshLitProgram_.build(src.meshVertex.c_str(), src.meshFragmentWithPointLights.c_str(), why) ||
        !shadowProgram_.build(src.shadowVertex.c_str(), src.shadowFragment.c_str(), why) ||
        !skyProgram_.build(src.skyVertex.c_str(), src.skyFragment.c_str(), why) ||
        !particleProgram_.build(src.particleVertex.c_str(), src.particleFragment.c_str(), why)) {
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
    for (const GlProgram* p : {&meshProgram_, &meshLitProgram_}) {
        p->use();
        p->set("uDetail", 0);
        p->set("uShadowMap", 1);
    }
    skyProgram_.use();
    skyProgram_.set("uDetail", 0);

    // Two cascades side by side; outside them (and past the far side) nothing is in shadow.
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, 2 * kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map cannot be drawn into";
        return false;
    }
    glGenBuffers(1, &instanceBuffer_);
    // Meshes without vertex colours read this constant instead.
    glVertexAttrib4f(kVertexColorAttribute, 1, 1, 1, 1);
    for (int k = 0; k < kMeshVariants; ++k)
        upload(primitiveMesh(static_cast<PrimitiveMesh>(k / kMeshDetailLevels), k % kMeshDetailLevels),
               meshes_[static_cast<size_t>(k)]);
    makeSkyGrid();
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

void GlRenderer::makeSkyGrid() {
    std::vector<float> points;
    std::vector<std::uint32_t> indices;
    for (int y = 0; y <= kSkyRows; ++y)
        for (int x = 0; x <= kSkyColumns; ++x)
            points.insert(points.end(), {2.0f * static_cast<float>(x) / kSkyColumns - 1,
                                         2.0f * static_cast<float>(y) / kSkyRows - 1});
    for (int y = 0; y < kSkyRows; ++y)
        for (int x = 0; x < kSkyColumns; ++x) {
            const std::uint32_t a = static_cast<std::uint32_t>(y * (kSkyColumns + 1) + x), b = a + 1,
                                c = a + kSkyColumns + 1, d = c + 1;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    skyIndexCount_ = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(skyVao_);
    glGenBuffers(1, &skyVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(float)), points.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &skyIndices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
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
    for (GLuint a : {kModelAttribute, kModelAttribute + 1, kModelAttribute + 2, kModelAttribute + 3,
                     kColorAttribute, kMaterialAttribute}) {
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

// Drawn pixels per window unit on each axis: a 1600 pixel wide surface in a window 800 units wide
// gives 2. A window without a size gives 1, which avoids dividing by zero.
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
        const DetailLook look = detailLook(mr.material);
        c.data.material[0] = static_cast<float>(kDetailLayers.of[static_cast<size_t>(mr.material)]);
        c.data.material[1] = look.strength;
        c.data.material[2] = 1 / look.tile;
        c.data.material[3] = look.glows ? 1.0f : 0.0f;
        const MeshData& data = mr.meshData();
        c.centre = Vec3(model * glm::vec4(data.boundingCentre, 1));
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        c.radius = data.boundingRadius * scale;
        c.layer = mr.object().layer();
        c.mesh = static_cast<int>(mr.mesh);
        c.custom = custom.get();
        // Flat ground has nothing above it to shade; what one sees through throws no shadow.
        c.casts = mr.castShadows && (custom || mr.mesh != PrimitiveMesh::Plane) && mr.color.a >= 0.5f &&
                  !look.glows;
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
        if (!cameras.empty()) {
            bindDetail();
            beginScene();
            for (Camera* cam : cameras) drawCamera(*cam, *world, env);
            endScene();
        }
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    painter_->paint(drawList2D().items(), width(), height());
    return true;
}

void GlRenderer::beginScene() {
    sceneWidth_ = width();
    sceneHeight_ = height();
    sceneTarget_ = 0;
    const double pixels = static_cast<double>(width()) * static_cast<double>(height());
    if (pixels <= static_cast<double>(scenePixels_) || scenePixels_ <= 0) return;
    const double k = std::sqrt(static_cast<double>(scenePixels_) / pixels);
    sceneWidth_ = std::max(1, static_cast<int>(width() * k));
    sceneHeight_ = std::max(1, static_cast<int>(height() * k));
    if (sceneWidth_ != sceneTargetWidth_ || sceneHeight_ != sceneTargetHeight_) {
        if (!sceneFramebuffer_) {
            glGenFramebuffers(1, &sceneFramebuffer_);
            glGenRenderbuffers(1, &sceneColor_);
            glGenRenderbuffers(1, &sceneDepth_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, sceneWidth_, sceneHeight_);
        // As fine as the window's own depth, so nothing fights in the image that did not on screen.
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits_ > 24 ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24,
                              sceneWidth_, sceneHeight_);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            // Then the window it is, at its full size.
            sceneWidth_ = width();
            sceneHeight_ = height();
            return;
        }
        sceneTargetWidth_ = sceneWidth_;
        sceneTargetHeight_ = sceneHeight_;
    }
    sceneTarget_ = sceneFramebuffer_;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_);
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::endScene() {
    if (!sceneTarget_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width(), height(), GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width(), height());
    sceneTarget_ = 0;
}

void GlRenderer::bindDetail() {
    if (detailPainting_.valid()) {
        const std::vector<std::vector<std::uint8_t>> levels = detailPainting_.get();
        glGenTextures(1, &detailTexture_);
        glBindTexture(GL_TEXTURE_2D_ARRAY, detailTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (size_t level = 0; level < levels.size(); ++level) {
            const GLsizei size = kDetailSize >> level;
            glTexImage3D(GL_TEXTURE_2D_ARRAY, static_cast<GLint>(level), GL_R8, size, size,
                         kDetailLayers.count + 1, 0, GL_RED, GL_UNSIGNED_BYTE, levels[level].data());
        }
        // The nearest level of the two: half the fetches of blending them, and grain seen from
        // afar is little more than its average anyway.
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, detailTexture_);
}

void GlRenderer::drawCamera(const Camera& camera, const RenderWorld& world, const EnvironmentSettings& env) {
    const Mat4 view = camera.viewMatrix();
    const Mat4 proj = camera.projectionMatrix(aspect(), reversedDepth_);
    const Mat4 viewProj = proj * view;
    const Vec3 eye = camera.transform().position();
    const float pixelsPerUnitAtOne =
        static_cast<float>(sceneHeight_) / (2 * std::tan(glm::radians(camera.fieldOfView) / 2));

    cull(camera, frustumPlanes(viewProj, reversedDepth_), eye);
    // A camera that draws the sky draws a whole view, and the shadows are fitted to it; one
    // drawing over it (the rifle's) takes the same shadows.
    if (camera.clearFlags == CameraClear::Sky) {
        if (env.shadows && env.sunIntensity > 0)
            drawShadows(camera, eye, pixelsPerUnitAtOne, env);
        else if (shadowMapUsed_)
            clearShadows();
    }
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    glDepthMask(GL_TRUE);
    glClearDepth(reversedDepth_ ? 0.0 : 1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawMeshes(camera, world, viewProj, eye, pixelsPerUnitAtOne, env);
    // The sky goes behind what is drawn, shading only the pixels still empty.
    if (camera.clearFlags == CameraClear::Sky) drawSky(viewProj, eye, env);
    drawParticles(camera, world, view, proj, eye, env);
}

void GlRenderer::cull(const Camera& camera, const std::array<glm::vec4, 6>& planes, const Vec3& eye) {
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
    // Nearest first, so the depth test spares the shading of what lies behind.
    std::sort(order_.begin(), order_.end());
}

void GlRenderer::fillBatches(std::span<const std::pair<float, int>> list, float pixelsPerUnitAtOne,
                             int coarser) {
    for (auto& b : batches_) b.clear();
    for (auto& [data, m] : customMeshes_) m.batch.clear();
    for (const auto& [distance, index] : list) {
        const Candidate& c = candidates_[static_cast<size_t>(index)];
        if (c.custom) {
            customMeshes_[c.custom].batch.push_back(c.data);
            continue;
        }
        const float pixels = 2 * c.radius * pixelsPerUnitAtOne / std::max(distance, 1e-3f);
        int level = 0;
        while (level < kMeshDetailLevels - 1 && pixels < kDetailBelowPixels[level]) ++level;
        level = std::min(level + coarser, kMeshDetailLevels - 1);
        batches_[static_cast<size_t>(c.mesh * kMeshDetailLevels + level)].push_back(c.data);
    }
    size_t total = 0;
    for (const auto& b : batches_) total += b.size();
    for (const auto& [data, m] : customMeshes_) total += m.batch.size();
    if (total == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    GLsizeiptr offset = 0;
    auto send = [&](const std::vector<Instance>& batch, GLsizeiptr& at) {
        at = offset;
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(batch.size() * sizeof(Instance));
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, batch.data());
        offset += bytes;
    };
    for (size_t k = 0; k < batches_.size(); ++k) send(batches_[k], batchOffsets_[k]);
    for (auto& [data, m] : customMeshes_) send(m.batch, m.offset);
}

void GlRenderer::drawBatches(bool counted) {
    auto draw = [&](const MeshBuffers& m, const std::vector<Instance>& batch, GLsizeiptr at) {
        if (batch.empty()) return;
        glBindVertexArray(m.vao);
        instanceAttributes(at);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, m.indexType, nullptr,
                                static_cast<GLsizei>(batch.size()));
        ++lastDrawCalls_;
        if (!counted) return;
        lastInstances_ += static_cast<int>(batch.size());
        lastTriangles_ += static_cast<long long>(batch.size()) * m.indexCount / 3;
    };
    for (size_t k = 0; k < batches_.size(); ++k) draw(meshes_[k], batches_[k], batchOffsets_[k]);
    for (const auto& [data, m] : customMeshes_) draw(m.buffers, m.batch, m.offset);
    glBindVertexArray(0);
}

float GlRenderer::focusDistance(const Camera& camera, const Vec3& eye) const {
    // The nearest bounds the line of sight passes through: through the scope, the target.
    const Vec3 forward = camera.transform().rotation() * axis::forward;
    float nearest = 0;
    for (const auto& [distance, index] : order_) {
        const Candidate& c = candidates_[static_cast<size_t>(index)];
        if (c.radius > kFocusRadius) continue;
        const Vec3 toCentre = c.centre - eye;
        const float along = glm::dot(toCentre, forward);
        if (along <= camera.nearClipPlane || (nearest > 0 && along >= nearest)) continue;
        if (glm::dot(toCentre, toCentre) - along * along < c.radius * c.radius) nearest = along;
    }
    return nearest;
}

void GlRenderer::drawShadows(const Camera& camera, const Vec3& eye, float pixelsPerUnitAtOne,
                             const EnvironmentSettings& env) {
    ShadowView view;
    view.eye = eye;
    view.rotation = camera.transform().rotation();
    view.fieldOfView = camera.fieldOfView;
    view.aspect = aspect();
    view.nearPlane = camera.nearClipPlane;
    view.farPlane = camera.farClipPlane;
    const Mat4 frame = sunFrame(env.sunDirection);
    const ShadowSlice slices[2] = {detailSlice(view, focusDistance(camera, eye), env.shadowDistance),
                                   wideSlice(view, env.shadowDistance)};

    shadowMapUsed_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, 2 * kShadowSize, kShadowSize);
    glDepthMask(GL_TRUE);
    // The map's depth runs the usual way, 0 nearest the sun, whichever way the view's runs.
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The faces turned away from the sun: half the pixels, and the faces in sun lie well in front
    // of what the map holds, so they do not shadow themselves.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
    shadowProgram_.use();
    for (int i = 0; i < 2; ++i) {
        const ShadowCascade cascade = fitCascade(frame, view, slices[i], kShadowSize);
        // What casts into the cascade's square, from however far towards the sun.
        casters_.clear();
        float zNear = cascade.centre.z - cascade.radius, zFar = cascade.centre.z + cascade.radius;
        for (size_t k = 0; k < candidates_.size(); ++k) {
            const Candidate& c = candidates_[k];
            // Smaller than a texel, a thing's shadow would not show.
            if (!c.casts || c.radius < cascade.texel || !camera.drawsLayer(c.layer)) continue;
            const Vec3 p(frame * glm::vec4(c.centre, 1));
            const float reach = cascade.radius + c.radius;
            if (std::abs(p.x - cascade.centre.x) > reach || std::abs(p.y - cascade.centre.y) > reach)
                continue;
            zNear = std::min(zNear, p.z - c.radius);
            zFar = std::max(zFar, p.z + c.radius);
            casters_.emplace_back(glm::length(c.centre - eye), static_cast<int>(k));
        }
        const Mat4 lightViewProj = cascadeMatrix(frame, cascade, zNear - 1, zFar + 1, reversedDepth_);
        shadowToMap_[i] = cascadeToMap(i, reversedDepth_) * lightViewProj;
        shadowOffset_[i] = 1.5f * cascade.texel;
        if (casters_.empty()) continue;
        // A shadow needs fewer facets than the shape itself.
        fillBatches(casters_, pixelsPerUnitAtOne, 1);
        glViewport(i * kShadowSize, 0, kShadowSize, kShadowSize);
        shadowProgram_.set("uLightViewProj", lightViewProj);
        drawBatches(false);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_);
}

void GlRenderer::clearShadows() {
    // An empty map: every lookup finds the sun.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_);
    shadowMapUsed_ = false;
}

void GlRenderer::setAir(const GlProgram& program, const Vec3& eye, const EnvironmentSettings& env) const {
    const float exposure = std::max(env.exposure, 1e-3f);
    program.set("uEye", eye);
    program.set("uExposure", exposure);
    program.set("uSunDirection", glm::normalize(env.sunDirection + Vec3(0, -1e-6f, 0)));
    program.set("uSunLight", linear(env.sunColor) * env.sunIntensity);
    program.set("uHaze", env.haze);
    // Fully fogged, a surface shows the fog's colour as written, whatever the tone curve.
    program.set("uFogLight", lightForScreenColor(env.fogColor, exposure));
    program.set("uFogRange", Vec2(env.fogStart, env.fogEnd));
    program.set("uFogOn", env.fog ? 1.0f : 0.0f);
}

void GlRenderer::drawSky(const Mat4& viewProj, const Vec3& eye, const EnvironmentSettings& env) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(nearerOrEqual());
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    skyProgram_.use();
    setAir(skyProgram_, eye, env);
    const float exposure = std::max(env.exposure, 1e-3f);
    skyProgram_.set("uInverseViewProj", glm::inverse(viewProj));
    skyProgram_.set("uFarDepth", reversedDepth_ ? 0.0f : 1.0f);
    // The sky's colours come out as written; only the sun's glow and the clouds add to them.
    skyProgram_.set("uTop", rgb(env.skyTopColor));
    skyProgram_.set("uHorizon", rgb(env.skyHorizonColor));
    skyProgram_.set("uGround", rgb(env.groundColor));
    skyProgram_.set("uCloudLayer", static_cast<float>(kDetailLayers.count));
    skyProgram_.set("uClouds", std::clamp(env.clouds, 0.0f, 1.0f));
    skyProgram_.set("uCloudLight", lightForScreenColor(env.cloudColor, exposure));
    // Each sky's clouds lie where its sun puts them, so no two sets show the same ones.
    const Vec3 sun = env.sunDirection * 7.0f;
    skyProgram_.set("uCloudShift", Vec2(sun.x - std::floor(sun.x), sun.z - std::floor(sun.z)));
    skyProgram_.set("uSunDisc", rgb(env.sunColor) * std::min(env.sunIntensity, 1.5f));
    glBindVertexArray(skyVao_);
    glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_INT, nullptr);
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
    for (int i = 0; i < kMaxPointLights; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (i >= n) {
            // The shader always lights with all four; these add nothing.
            pointPlaces_[k] = glm::vec4(0, 0, 0, 1);
            pointColors_[k] = Vec3(0);
            continue;
        }
        const PointLight& l = *found[k].second;
        pointPlaces_[k] = glm::vec4(l.transform().position(), 1 / (l.range * l.range));
        pointColors_[k] = linear(l.color) * l.currentIntensity();
    }
    return n;
}

void GlRenderer::drawMeshes(const Camera& camera, const RenderWorld& world, const Mat4& viewProj,
                            const Vec3& eye, float pixelsPerUnitAtOne, const EnvironmentSettings& env) {
    if (order_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(nearerOrEqual());
    glEnable(GL_CULL_FACE);
    // Triangles wind so that (b - a) x (c - a) points outwards; in this left-handed view that
    // reads clockwise on screen.
    glFrontFace(GL_CW);
    const int lights = pickPointLights(camera, world, frustumPlanes(viewProj, reversedDepth_), eye);
    // Most views have no point light in them; their program does none of that work.
    const GlProgram& program = lights > 0 ? meshLitProgram_ : meshProgram_;
    program.use();
    setAir(program, eye, env);
    program.set("uViewProj", viewProj);
    program.set("uAmbientSky", linear(env.ambientColor));
    // From below, the sky's light as the ground throws it back, tinted by it.
    program.set("uAmbientGround", linear(env.ambientColor) * (0.25f + 0.5f * linear(env.groundColor)));
    program.set("uShadow0", shadowToMap_[0]);
    program.set("uShadow1", shadowToMap_[1]);
    program.set("uShadowOffset", shadowOffset_);
    if (lights > 0) {
        program.set("uPointPlace", pointPlaces_.data(), kMaxPointLights);
        program.set("uPointColor", pointColors_.data(), kMaxPointLights);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glActiveTexture(GL_TEXTURE0);
    // The solid things unblended, so the software driver need not read back every pixel they
    // cover; then the see-through ones over them, so what lies behind one shows through it.
    const auto seeThrough = std::stable_partition(order_.begin(), order_.end(), [&](const auto& e) {
        return candidates_[static_cast<size_t>(e.second)].data.color[3] >= 1;
    });
    glDisable(GL_BLEND);
    fillBatches({order_.begin(), seeThrough}, pixelsPerUnitAtOne, 0);
    drawBatches(true);
    if (seeThrough == order_.end()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    fillBatches({seeThrough, order_.end()}, pixelsPerUnitAtOne, 0);
    drawBatches(true);
}

void GlRenderer::drawParticles(const Camera& camera, const RenderWorld& world, const Mat4& view,
                               const Mat4& proj, const Vec3& eye, const EnvironmentSettings& env) {
    // Refilled for each camera, since the layers a camera draws decide which bursts belong in it.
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
    // Particles are still tested against the meshes' depth but write none, so the faint edge of
    // one does not cut a hole in another behind it.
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
    // Four strip vertices per quad and eight floats per particle, so 24 floats draw 3 quads.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleData_.size() / 8));
    ++lastDrawCalls_;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

bool GlRenderer::readFrame(Image& out) {
    Image img(width(), height());
    // Errors left by earlier calls are drained first, so that the check after glReadPixels()
    // speaks for this read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer's contents are undefined after a swap, so the frame has to be read before
    // present().
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, img.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL returns the bottom row first, while the picture is kept with its top row first.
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
