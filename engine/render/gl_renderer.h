#pragma once
// The OpenGL backend: draws each camera's view (the sun's shadow map fitted to it, lit meshes
// with their materials' grain in one instanced call per shape, the sky with its sun and clouds,
// particle billboards, fog), then the flat 2D list, and presents. A frame drawn from the same as
// the one before is neither drawn nor presented: the screen already shows it. Window input
// reaches it through the event pump: closing the window quits the game, F11 toggles fullscreen
// and F12 saves a screenshot in the data directory.

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/gl_program.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class EventPump;
class GlPainter2D;
class PointLight;
class RenderWorld;
class Window;

class GlRenderer : public Renderer {
  public:
    // Null, with the reason in `error`, when the window's GL context cannot run the shaders.
    static std::unique_ptr<GlRenderer> create(std::unique_ptr<Window> window, std::string& error);
    ~GlRenderer() override;

    bool drawsPictures() const override { return true; }
    void setDisplayMode(const DisplayMode& mode) override;
    DisplayMode displayMode() const override;
    Vec2 pointerScale() const override;
    void beginFrame(Game& game) override;
    Window& window() const { return *window_; }
    // Handles the window's own events (close, F11, F12) for `game`.
    void attach(Game& game, EventPump& pump);
    // Waits until the GPU has finished every command given so far (benchmarks).
    void finish() const { glFinish(); }
    // Meshes sent to the GPU in the last frame, over all cameras, and the draw calls that took.
    int lastInstanceCount() const { return lastInstances_; }
    int lastDrawCalls() const { return lastDrawCalls_; }
    long long lastTriangleCount() const { return lastTriangles_; }
    // Bits of the window's depth buffer, and whether depth runs reversed (see reversedDepth_).
    int depthBits() const { return depthBits_; }
    bool reversedDepth() const { return reversedDepth_; }
    // Whether the last frame was left as the screen showed it, drawn from the same as the one
    // before. On by default; benchmarks of the drawing itself turn it off.
    bool lastFrameStill() const { return lastStill_; }
    // The 3D view is drawn at no more than this many pixels and scaled up to fill a larger
    // window; the 2D layer is always drawn at the window's own.
    void setScenePixels(long pixels) { scenePixels_ = pixels; }
    // The size the cameras drew the last frame at.
    int sceneWidth() const { return sceneWidth_; }
    int sceneHeight() const { return sceneHeight_; }
    void setSkipStillFrames(bool on) { skipStillFrames_ = on; }

  protected:
    bool drawFrame(Scene& scene, bool mustDraw) override;
    bool readFrame(Image& out) override;
    void present() override;

  private:
    // Takes the size of the surface drawn into.
    void followSurface();
    struct MeshBuffers {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        GLenum indexType = GL_UNSIGNED_INT;
    };
    // One mesh renderer's per-frame data: what the shader reads per instance, and what culling
    // needs.
    struct Instance {
        float model[16];
        float color[4];
        float material[4];  // detail layer (-1: none), strength, 1 / tile, glows
        bool operator==(const Instance&) const = default;
    };
    struct Candidate {
        Instance data;
        Vec3 centre;
        float radius;
        int layer;
        int mesh;                // primitive shape; unused for a custom mesh
        const MeshData* custom;  // a mesh built in code, or null
        bool casts;              // throws a shadow (flat ground and see-through things do not)
        bool operator==(const Candidate&) const = default;
    };
    // Everything a frame is drawn from, taken before anything is drawn: two equal ones make the
    // same picture, so a still screen is not drawn again (on a software renderer a menu's panels,
    // text and sky cost ten times the driver's own frame). Whatever a pass reads goes in here.
    struct CameraInputs {
        Mat4 view;
        Vec3 eye;
        float fieldOfView, nearClipPlane, farClipPlane;
        CameraClear clear;
        int cullingMask;
        bool operator==(const CameraInputs&) const = default;
    };
    struct FrameInputs {
        int width = 0, height = 0;
        EnvironmentSettings environment;
        std::vector<CameraInputs> cameras;
        std::vector<Candidate> meshes;
        // Held for a frame, so that no newer mesh can take the address a candidate names.
        std::vector<std::shared_ptr<const MeshData>> customMeshes;
        std::vector<float> lights;
        std::vector<float> particles;
        std::vector<DrawItem> flat;
        std::vector<std::uint64_t> pictures;  // the flat list's textures (an address can be reused)
        bool operator==(const FrameInputs&) const = default;
    };
    // A mesh built in code, on the GPU while anyone holds it.
    struct CustomMesh {
        std::weak_ptr<const MeshData> source;
        MeshBuffers buffers;
        std::vector<Instance> batch;
        GLsizeiptr offset = 0;
    };

    explicit GlRenderer(std::unique_ptr<Window> window);
    bool setUp(std::string& error);
    // The grid the sky is drawn on, cells about square on a wide screen.
    void makeSkyGrid();
    // Sends a mesh's vertices and triangles to the GPU, into a vertex array that also reads the
    // per-instance data.
    void upload(const MeshData& data, MeshBuffers& m);
    static void release(MeshBuffers& m);
    // The GPU copy of a custom mesh, made on first sight; copies whose meshes are gone are freed.
    void useCustomMesh(const std::shared_ptr<const MeshData>& mesh);
    void freeUnusedCustomMeshes();
    void gather(const RenderWorld& world);
    // Takes this frame's inputs (the meshes gathered already); true when they equal the last frame's.
    bool sameInputsAsLastFrame(const RenderWorld* world, const std::vector<Camera*>& cameras);
    void drawCamera(const Camera& camera, const RenderWorld& world, const EnvironmentSettings& env);
    // Sorts the meshes a camera draws into order_, nearest first.
    void cull(const Camera& camera, const std::array<glm::vec4, 6>& planes, const Vec3& eye);
    // Fills the batches with the listed candidates (distance, index), each at the level of
    // detail its size on screen asks for (`coarser` levels less), and sends them to the GPU.
    void fillBatches(std::span<const std::pair<float, int>> list, float pixelsPerUnitAtOne, int coarser);
    // Draws the filled batches with the program in use; the triangles count when `counted`.
    void drawBatches(bool counted);
    // The distance along the view to the nearest thing it centres on, 0 when nothing is there.
    float focusDistance(const Camera& camera, const Vec3& eye) const;
    // Fits the two cascades to the camera's view and draws the shadow casters into the map.
    void drawShadows(const Camera& camera, const Vec3& eye, float pixelsPerUnitAtOne,
                     const EnvironmentSettings& env);
    void clearShadows();
    // Takes the detail textures from the painter that made them, the first time they are needed.
    void bindDetail();
    void drawSky(const Mat4& viewProj, const Vec3& eye, const EnvironmentSettings& env);
    void drawMeshes(const Camera& camera, const RenderWorld& world, const Mat4& viewProj, const Vec3& eye,
                    float pixelsPerUnitAtOne, const EnvironmentSettings& env);
    // The uniforms of the light and air that the mesh and sky programs share.
    void setAir(const GlProgram& program, const Vec3& eye, const EnvironmentSettings& env) const;
    // Fills the point light uniforms' arrays for one view (the unused ones dark); how many lights
    // it found.
    int pickPointLights(const Camera& camera, const RenderWorld& world,
                        const std::array<glm::vec4, 6>& planes, const Vec3& eye);
    void drawParticles(const Camera& camera, const RenderWorld& world, const Mat4& view, const Mat4& proj,
                       const Vec3& eye, const EnvironmentSettings& env);

    std::unique_ptr<Window> window_;
    std::unique_ptr<GlPainter2D> painter_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    GlProgram meshProgram_, meshLitProgram_, shadowProgram_, skyProgram_, particleProgram_;
    // Each shape at each level of detail: shape * kMeshDetailLevels + level.
    static constexpr int kMeshVariants = kPrimitiveMeshCount * kMeshDetailLevels;
    std::array<MeshBuffers, kMeshVariants> meshes_{};
    GLuint instanceBuffer_ = 0;
    static constexpr int kSkyColumns = 48, kSkyRows = 27;
    GLuint skyVao_ = 0, skyVertices_ = 0, skyIndices_ = 0;
    GLsizei skyIndexCount_ = 0;
    GLuint particleVao_ = 0, particleBuffer_ = 0;
    std::vector<Candidate> candidates_;
    std::vector<std::pair<float, int>> order_;  // distance, candidate
    std::array<std::vector<Instance>, kMeshVariants> batches_;
    std::array<GLsizeiptr, kMeshVariants> batchOffsets_{};
    std::unordered_map<const MeshData*, CustomMesh> customMeshes_;
    std::vector<float> particleData_;
    std::vector<std::pair<float, int>> casters_;
    // The detail textures: one layer per material with grain, then the sky's clouds; painted on
    // a worker while the first scene loads.
    std::future<std::vector<std::vector<std::uint8_t>>> detailPainting_;  // every layer, level by level
    GLuint detailTexture_ = 0;
    // The sun's shadow map: two cascades side by side, and what the last sky camera fitted.
    static constexpr int kShadowSize = 1024;
    GLuint shadowMap_ = 0, shadowFramebuffer_ = 0;
    Mat4 shadowToMap_[2] = {Mat4(1), Mat4(1)};
    Vec2 shadowOffset_{0};
    bool shadowMapUsed_ = false;  // holds casters (else it is clear: all in sun)
    // On the software driver nearly all of a gameplay frame is work per pixel: past 1280 x 720
    // the view is drawn into an image of its own at that many pixels and stretched over the
    // window, so a large window costs what the usual one does.
    long scenePixels_ = 1280L * 720L;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    GLuint sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneTargetWidth_ = 0, sceneTargetHeight_ = 0;  // the image's size, as made
    GLuint sceneTarget_ = 0;  // where the cameras draw this frame: the window (0) or the image
    // Chooses where and at what size the cameras draw this frame and clears it.
    void beginScene();
    // Stretches the image over the window, when the cameras drew into one.
    void endScene();
    static constexpr int kMaxPointLights = 4;
    std::vector<std::pair<float, const PointLight*>> pointOrder_;
    std::array<glm::vec4, kMaxPointLights> pointPlaces_{};
    std::array<Vec3, kMaxPointLights> pointColors_{};
    // Depth runs from 1 at the near plane to 0 at the far one (where the driver can map clip
    // depth to 0..1): with the window's 32-bit depth this keeps the ground and what lies flat on
    // it apart at any range.
    bool reversedDepth_ = false;
    int depthBits_ = 0;
    GLenum nearerOrEqual() const { return reversedDepth_ ? GL_GEQUAL : GL_LEQUAL; }
    int lastInstances_ = 0;
    int lastDrawCalls_ = 0;
    long long lastTriangles_ = 0;
    FrameInputs inputs_, lastInputs_;
    bool skipStillFrames_ = true;
    bool lastStill_ = false;
    // The window system lost what the window showed (it was covered or hidden): draw it again.
    bool exposed_ = false;
};

}  // namespace engine
