// Pictures drawn through the offscreen GL path: what the cameras, masks, draw order, UI and
// screenshots put on the screen.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

#include "engine/core/game.h"
#include "engine/input/event_pump.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/point_light.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "engine/ui/picture.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// Renders a small scene into an offscreen window and checks the colour of chosen pixels. GlRender
// builds the game, loads kFixture and hands out pictures through frame(), which also advances the
// game by one frame; near() then judges single pixels. Row 0 is the top of a picture. At 160 by 90
// the yellow UI picture takes the top-left 80 by 45 pixels, so probes of the 3D view stay outside
// that area.
constexpr int kWidth = 160;
constexpr int kHeight = 90;

// A red box 5 m in front of a camera under a plain blue sky (a see-through blue one before it
// when switched on); a green box on layer 8 farther away, drawn by no camera until a test adds
// one.
const char* kFixture = R"({"objects": [
    {"name": "Air", "components": [{"type": "Environment", "skyTopColor": [0, 0, 1], "skyHorizonColor": [0, 0, 1],
                                    "groundColor": [0, 0, 1], "sunIntensity": 0, "fog": false,
                                    "ambientColor": [1, 1, 1]}]},
    {"name": "Eye", "components": [{"type": "Camera", "cullingMask": 1}]},
    {"name": "Red", "position": [0, 0, 5], "components": [{"type": "MeshRenderer", "color": [1, 0, 0]}]},
    {"name": "Glass", "active": false, "position": [0, 0, 3], "components": [{"type": "MeshRenderer", "color": [0, 0, 1, 0.5]}]},
    {"name": "Green", "layer": 8, "position": [0, 0, 10], "components": [{"type": "MeshRenderer", "color": [0, 1, 0]}]},
    {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Corner", "components": [
            {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [640, 360]},
            {"type": "Picture", "color": [1, 1, 0]}]},
        {"name": "Panel", "active": false, "children": [
            {"name": "Hidden", "components": [
                {"type": "RectLayout", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [640, 360]},
                {"type": "Picture", "color": [1, 0, 1]}]}]}
    ]}
]})";

// The game owns the renderer once SetUp has moved it in, and the pointer kept here is borrowed. It
// stays null when SetUp skips, but gtest then does not run the test body, so tests use it without
// a check.
class GlRender : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        WindowOptions wo;
        wo.offscreen = true;
        wo.width = kWidth;
        wo.height = kHeight;
        auto window = Window::open(wo, error);
        // A failed open leaves window null and create is not called, so error still holds the
        // window's reason for the skip message.
        std::unique_ptr<GlRenderer> gl = window ? GlRenderer::create(std::move(window), error) : nullptr;
        if (!gl) GTEST_SKIP() << "no offscreen GL context on this machine: " << error;
        renderer = gl.get();
        EventPump& pump = t.game().addSubsystem(std::make_unique<EventPump>());
        gl->attach(t.game(), pump);
        t.game().addSubsystem(std::make_unique<UiSystem>(t.game(), renderer));
        t.game().addSubsystem(std::move(gl));
        t.writeScene("Fixture", kFixture);
        ASSERT_TRUE(t.game().loadSceneNow("Fixture"));
    }

    Image frame() {
        Image out;
        // The callback writes into the local out, so the request must come before the frame and
        // the callback must run inside t.frames(1).
        renderer->requestCapture([&](const Image& img) { out = img; });
        t.frames(1);
        return out;
    }
    Camera& camera(const char* path) { return *t.scene().find(path)->getComponent<Camera>(); }

    testing_support::TestGame t;
    GlRenderer* renderer = nullptr;
};

// Pixel 80, 45 lies just past the yellow picture, whose last column is 79 and last row 44.
Pixel centre(const Image& img) {
    return img.pixel(img.width() / 2, img.height() / 2);
}
Pixel bottomLeft(const Image& img) {
    return img.pixel(2, img.height() - 3);
}

// Shading darkens a lit face; what matters is which colour it is.
::testing::AssertionResult near(Pixel got, Pixel want) {
    // Channels are read as off or on: a wanted 0 needs less than 40, other wanted values need more
    // than 150. So 180, 20, 10 passes as red, while 120, 0, 0 passes as neither red nor black.
    // Alpha is not compared.
    auto close = [](int a, int b) { return b == 0 ? a < 40 : a > 150; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want (" << int(want.r)
           << ", " << int(want.g) << ", " << int(want.b) << ")";
}

const Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255},
    kYellow{255, 255, 0, 255};

TEST_F(GlRender, TheBoxAheadFillsTheCentreAndTheSkyTheCorners) {
    Image img = frame();
    ASSERT_EQ(img.width(), kWidth);
    ASSERT_EQ(img.height(), kHeight);
    EXPECT_TRUE(near(centre(img), kRed));
    EXPECT_TRUE(near(bottomLeft(img), kBlue));
}

TEST_F(GlRender, WhatLiesBehindASeeThroughThingShowsThroughIt) {
    // Nearer, the glass comes first in the draw order; the red box behind it must still show.
    t.scene().find("Glass")->setActive(true);
    const Pixel p = centre(frame());
    EXPECT_GT(p.r, 80) << "the red box behind";
    EXPECT_GT(p.b, 80) << "the blue glass";
    EXPECT_LT(p.g, 40);
}

struct CameraCase {
    const char* name;
    std::function<void(testing_support::TestGame&)> setUp;
    Pixel centre;
    Pixel corner;
};

void PrintTo(const CameraCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraCases : public GlRender, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraCases, DrawWhatTheirMaskOrderAndStateSay) {
    GetParam().setUp(t);
    Image img = frame();
    EXPECT_TRUE(near(centre(img), GetParam().centre)) << "centre";
    EXPECT_TRUE(near(bottomLeft(img), GetParam().corner)) << "corner";
}

// A second camera beside the first that sees only the green box's layer.
void addGreenCamera(testing_support::TestGame& t, float depth, CameraClear clear) {
    Camera& c = t.scene().createObject("Second").addComponent<Camera>();
    c.cullingMask = 1 << 8;
    c.depth = depth;
    c.clearFlags = clear;
}

// Black means no camera drew, as even the sky is missing. The green box stands behind the red one,
// so the later DepthOnly camera must clear the depth to show it, and must keep the colours for the
// corner to stay blue. At depth -1 the second camera goes first, and the sky of Eye paints over
// its green.
INSTANTIATE_TEST_SUITE_P(
    GlRender, CameraCases,
    ::testing::Values(
        CameraCase{
            "MaskWithoutTheBoxLayer",
            [](auto& t) { t.scene().find("Eye")->template getComponent<Camera>()->cullingMask = 1 << 3; },
            kBlue, kBlue},
        CameraCase{"DisabledCamera",
                   [](auto& t) { t.scene().find("Eye")->template getComponent<Camera>()->setEnabled(false); },
                   kBlack, kBlack},
        CameraCase{"CameraOnAnInactiveObject", [](auto& t) { t.scene().find("Eye")->setActive(false); },
                   kBlack, kBlack},
        CameraCase{"LaterCameraDrawsOnTop", [](auto& t) { addGreenCamera(t, 1, CameraClear::DepthOnly); },
                   kGreen, kBlue},
        CameraCase{"EarlierCameraIsCoveredBySkyOfTheLater",
                   [](auto& t) { addGreenCamera(t, -1, CameraClear::DepthOnly); }, kRed, kBlue},
        CameraCase{"DestroyedCameraDrawsNothing",
                   [](auto& t) {
                       t.scene().destroy(*t.scene().find("Eye"));
                       // A whole frame passes after the destruction, so the captured picture is
                       // the second one since then.
                       t.frames(1);
                   },
                   kBlack, kBlack}),
    [](const auto& info) { return std::string(info.param.name); });

// A square built in code, green by its vertex colours, held 20 m to the right of its object's
// origin: placed 20 m to the left, it covers the middle of the view in front of the red box.
std::shared_ptr<const MeshData> greenSquare() {
    auto m = std::make_shared<MeshData>();
    const float z = 3;
    m->positions = {{19, -1, z}, {19, 1, z}, {21, 1, z}, {21, -1, z}};
    m->normals.assign(4, Vec3(0, 0, -1));
    m->colors.assign(4, Color{0, 1, 0, 1});
    m->indices = {0, 1, 2, 0, 2, 3};
    m->fitBounds();
    return m;
}

TEST_F(GlRender, ACustomMeshDrawsWithItsVertexColoursWhereverItsVerticesLie) {
    SceneObject& o = t.scene().createObject("Square");
    o.transform().setPosition({-20, 0, 0});
    MeshRenderer& mr = o.addComponent<MeshRenderer>();
    mr.color = Color{1, 1, 1, 1};
    mr.setCustomMesh(greenSquare());
    EXPECT_TRUE(near(centre(frame()), kGreen));
    // A copy draws the same mesh after the original and its hold on the mesh are gone.
    t.scene().instantiate(o);
    t.scene().destroy(o);
    t.frames(1);
    EXPECT_TRUE(near(centre(frame()), kGreen));
}

// A white wall in the dark, 5 m ahead, and a red point light between it and the eye.
struct PointLightCase {
    const char* name;
    float range;
    float fade;
    double wait;  // seconds of game time before the picture
    bool lit;
};

void PrintTo(const PointLightCase& c, std::ostream* os) {
    *os << c.name;
}

class PointLightCases : public GlRender, public ::testing::WithParamInterface<PointLightCase> {};

TEST_P(PointLightCases, LightTheSurfacesWithinTheirReachWhileTheyShine) {
    const PointLightCase& c = GetParam();
    Environment& air = *t.scene().find("Air")->getComponent<Environment>();
    air.settings.ambientColor = {0, 0, 0, 1};
    MeshRenderer& red = *t.scene().find("Red")->getComponent<MeshRenderer>();
    red.color = {1, 1, 1, 1};
    red.transform().setLocalScale({8, 8, 0.2f});
    SceneObject& lamp = t.scene().createObject("Lamp");
    lamp.transform().setPosition({0, 0, 3.5f});
    PointLight& light = lamp.addComponent<PointLight>();
    light.color = {1, 0, 0, 1};
    light.intensity = 3;
    light.range = c.range;
    light.fade = c.fade;
    light.destroyWhenDone = true;
    Ref<SceneObject> alive(&lamp);
    t.seconds(c.wait);
    const Image img = frame();
    EXPECT_TRUE(near(centre(img), c.lit ? kRed : kBlack));
    // A steady light stays; a flash that has died away takes its object with it.
    EXPECT_EQ(alive.get() != nullptr, c.fade <= 0 || c.wait < c.fade);
}

INSTANTIATE_TEST_SUITE_P(GlRender, PointLightCases,
                         ::testing::Values(PointLightCase{"Steady", 4, 0, 0.5, true},
                                           PointLightCase{"TooShortToReach", 1, 0, 0, false},
                                           PointLightCase{"FlashJustStarted", 4, 1, 0, true},
                                           PointLightCase{"FlashDiedAway", 4, 0.2f, 0.5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A road's paint lies a couple of centimetres over the road; seen from a bullet camera's close
// near plane at a few hundred metres it must still win over the road.
TEST_F(GlRender, SurfacesTwoCentimetresApartStayApartAtThreeHundredMetres) {
    if (renderer->depthBits() < 32 || !renderer->reversedDepth())
        GTEST_SKIP() << "the driver offers " << renderer->depthBits() << "-bit depth";
    camera("Eye").nearClipPlane = 0.05f;
    t.scene().find("Red")->setActive(false);
    for (auto [name, z, color] :
         {std::tuple{"Paint", 300.0f, Color{1, 0, 0, 1}}, std::tuple{"Road", 300.02f, Color{0, 1, 0, 1}}}) {
        SceneObject& o = t.scene().createObject(name);
        o.transform().setPosition({0, 0, z});
        o.transform().setLocalScale({400, 400, 0.001f});
        o.addComponent<MeshRenderer>().color = color;
    }
    EXPECT_TRUE(near(centre(frame()), kRed));
}

// Sunlight from straight above onto grey ground 1 m below the eye, and a slab floating 3 m up
// over the middle of the view, out of sight above it: its shadow falls where the view centres.
const char* kSunlit = R"({"objects": [
    {"name": "Air", "components": [{"type": "Environment", "sunDirection": [0.02, -1, 0.03], "sunIntensity": 1.2,
                                    "ambientColor": "#606060", "fog": false, "clouds": 0}]},
    {"name": "Eye", "rotation": [12, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "Ground", "position": [0, -1, 0], "scale": [4, 1, 4],
     "components": [{"type": "MeshRenderer", "mesh": "plane", "color": "#b0b0b0"}]},
    {"name": "Slab", "position": [0, 2, 4.7], "scale": [3, 0.2, 3], "components": [{"type": "MeshRenderer"}]},
    {"name": "Wall", "active": false, "position": [0, 0, 3], "scale": [4, 4, 0.1],
     "components": [{"type": "MeshRenderer", "color": "#c08060"}]}
]})";

class Sunlit : public GlRender {
  protected:
    void SetUp() override {
        GlRender::SetUp();
        if (IsSkipped()) return;
        t.writeScene("Sunlit", kSunlit);
        ASSERT_TRUE(t.game().loadSceneNow("Sunlit"));
    }
    Environment& air() { return *t.scene().find("Air")->getComponent<Environment>(); }
};

int brightness(Pixel p) {
    return p.r + p.g + p.b;
}

TEST_F(Sunlit, TheSunCastsShadowsWhereTheSceneAsksForThem) {
    // The middle of the view lies under the slab; the bottom corner is in the sun.
    Image img = frame();
    EXPECT_LT(brightness(centre(img)) * 10, brightness(bottomLeft(img)) * 6)
        << brightness(centre(img)) << " in the shade, " << brightness(bottomLeft(img)) << " in the sun";
    air().settings.shadows = false;
    img = frame();
    EXPECT_NEAR(brightness(centre(img)), brightness(bottomLeft(img)), 15);
    air().settings.shadows = true;
    t.scene().find("Slab")->setActive(false);
    img = frame();
    EXPECT_NEAR(brightness(centre(img)), brightness(bottomLeft(img)), 15);
}

// How many different colours a square in the middle of the view holds.
size_t coloursInTheMiddle(const Image& img) {
    std::set<std::tuple<int, int, int>> seen;
    for (int y = img.height() / 2 - 12; y < img.height() / 2 + 12; ++y)
        for (int x = img.width() / 2 - 12; x < img.width() / 2 + 12; ++x) {
            const Pixel p = img.pixel(x, y);
            seen.emplace(p.r, p.g, p.b);
        }
    return seen.size();
}

TEST_F(Sunlit, AMaterialGivesAFaceGrainAndAGlowingOneShowsItsColourInTheDark) {
    SceneObject& wall = *t.scene().find("Wall");
    wall.setActive(true);
    MeshRenderer& mr = *wall.getComponent<MeshRenderer>();
    EXPECT_LE(coloursInTheMiddle(frame()), 3u) << "plain: the colour alone";
    mr.material = Material::Brick;
    EXPECT_GE(coloursInTheMiddle(frame()), 20u) << "brick";

    // Neither sun nor ambient light: a glowing surface still shows as the colour it is given.
    air().settings.sunIntensity = 0;
    air().settings.ambientColor = {0, 0, 0, 1};
    mr.material = Material::Glow;
    mr.color = {1, 0.8f, 0.4f, 1};
    const Pixel p = centre(frame());
    EXPECT_NEAR(p.r, 255, 4);
    EXPECT_NEAR(p.g, 204, 4);
    EXPECT_NEAR(p.b, 102, 4);
}

TEST_F(GlRender, UiDrawsOverTheViewAndAnInactivePanelDoesNot) {
    Image img = frame();
    // The picture covers the top-left quarter of the reference screen, so of any window.
    EXPECT_TRUE(near(img.pixel(4, 4), kYellow));
    EXPECT_TRUE(near(img.pixel(kWidth / 2 - 4, kHeight / 2 - 4), kYellow));
    EXPECT_TRUE(near(img.pixel(kWidth - 4, kHeight - 4), kBlue));
    // Hidden is itself active, so switching its parent on is enough to turn this corner from sky
    // to magenta.
    t.scene().find("HUD/Panel")->setActive(true);
    img = frame();
    EXPECT_TRUE(near(img.pixel(kWidth - 4, kHeight - 4), Pixel{255, 0, 255, 255}));
}

// The window system may report a size the surface drawn into does not have (a switch to
// fullscreen is reported at the desktop's size before the window has it): the frame follows the
// surface, so all of it shows, view and UI alike, not a corner of a larger frame.
TEST_F(GlRender, TheFrameFollowsTheSurfaceWhateverSizeTheWindowReports) {
    // Asks for 320 by 180 while the surface stays at 160 by 90. A UI laid out for the larger size
    // would make the yellow quarter as big as the whole surface, and the pixel checks below would
    // fail.
    SDL_SetWindowSize(renderer->window().sdl(), kWidth * 2, kHeight * 2);
    Image img = frame();
    ASSERT_EQ(img.width(), kWidth);
    ASSERT_EQ(img.height(), kHeight);
    EXPECT_EQ(renderer->width(), kWidth);
    EXPECT_TRUE(near(centre(img), kRed));
    EXPECT_TRUE(near(img.pixel(kWidth - 4, kHeight - 4), kBlue));
    EXPECT_TRUE(near(img.pixel(kWidth - 4, 4), kBlue));
    EXPECT_TRUE(near(img.pixel(kWidth / 2 - 4, kHeight / 2 - 4), kYellow));
}

// Past its budget of pixels the view is drawn smaller and stretched over the whole window, while
// the 2D layer keeps the window's own pixels: its edges stay where they were, unblended.
TEST_F(GlRender, ALargeWindowsViewIsDrawnSmallerAndStretchedOverItWhileTheUiKeepsItsPixels) {
    const Image full = frame();
    EXPECT_EQ(renderer->sceneWidth(), kWidth);
    renderer->setScenePixels(kWidth * kHeight / 4);
    const Image stretched = frame();
    EXPECT_EQ(renderer->sceneWidth(), kWidth / 2);
    EXPECT_EQ(renderer->sceneHeight(), kHeight / 2);
    ASSERT_EQ(stretched.width(), kWidth);
    ASSERT_EQ(stretched.height(), kHeight);
    EXPECT_TRUE(near(centre(stretched), kRed));
    for (Pixel p :
         {bottomLeft(stretched), stretched.pixel(kWidth - 2, 1), stretched.pixel(kWidth - 2, kHeight - 2)})
        EXPECT_TRUE(near(p, kBlue));
    // The picture over the top-left quarter ends on the same pixel as at full size.
    EXPECT_EQ(stretched.pixel(kWidth / 2 - 1, 4), full.pixel(kWidth / 2 - 1, 4));
    EXPECT_EQ(stretched.pixel(kWidth / 2, 4), full.pixel(kWidth / 2, 4));
    // The box stands as wide as before, give or take its softer edges.
    auto redAcross = [](const Image& img) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x) {
            const Pixel p = img.pixel(x, img.height() / 2 + 3);
            n += p.r > 128 && p.b < 128;
        }
        return n;
    };
    EXPECT_GT(redAcross(full), 10);
    EXPECT_NEAR(redAcross(stretched), redAcross(full), 2);
}

// A screen that holds still is drawn once and left as it stands; a frame about to be read is
// drawn whatever it is.
TEST_F(GlRender, AStillScreenIsDrawnOnceAndLeftOnTheScreen) {
    t.frames(2);
    EXPECT_TRUE(renderer->lastFrameStill());
    Image img = frame();
    EXPECT_FALSE(renderer->lastFrameStill());
    EXPECT_TRUE(near(centre(img), kRed));
    EXPECT_TRUE(near(img.pixel(4, 4), kYellow));
    t.frames(1);
    EXPECT_TRUE(renderer->lastFrameStill());
    t.scene().find("Red")->transform().setPosition(Vec3(0.5f, 0, 5));
    t.frames(1);
    EXPECT_FALSE(renderer->lastFrameStill());
    t.frames(1);
    EXPECT_TRUE(renderer->lastFrameStill()) << "still again once the box stands";
    renderer->setSkipStillFrames(false);
    t.frames(1);
    EXPECT_FALSE(renderer->lastFrameStill());
}

struct StillCase {
    const char* name;
    std::function<void(testing_support::TestGame&)> change;
};

void PrintTo(const StillCase& c, std::ostream* os) {
    *os << c.name;
}

class StillCases : public GlRender, public ::testing::WithParamInterface<StillCase> {};

TEST_P(StillCases, WhatChangesThePictureDrawsItAgain) {
    t.frames(2);
    ASSERT_TRUE(renderer->lastFrameStill());
    GetParam().change(t);
    t.frames(1);
    EXPECT_FALSE(renderer->lastFrameStill());
}

using testing_support::TestGame;

template <typename T>
T& on(TestGame& t, const char* path) {
    return *t.scene().find(path)->getComponent<T>();
}

INSTANTIATE_TEST_SUITE_P(
    GlRender, StillCases,
    ::testing::Values(
        StillCase{"BoxMoved",
                  [](TestGame& t) { t.scene().find("Red")->transform().setPosition(Vec3(0.01f, 0, 5)); }},
        StillCase{"BoxRecoloured",
                  [](TestGame& t) {
                      on<MeshRenderer>(t, "Red").color = Color{0.9f, 0, 0, 1};
                  }},
        StillCase{"CameraTurned",
                  [](TestGame& t) { t.scene().find("Eye")->transform().setEulerAngles(Vec3(0, 0.1f, 0)); }},
        StillCase{"CameraZoomed", [](TestGame& t) { on<Camera>(t, "Eye").fieldOfView = 59; }},
        StillCase{"SkyRecoloured",
                  [](TestGame& t) {
                      on<Environment>(t, "Air").settings.skyTopColor = Color{0, 0, 0.9f, 1};
                  }},
        StillCase{"PictureRecoloured",
                  [](TestGame& t) {
                      on<Picture>(t, "HUD/Corner").color = Color{1, 1, 0.5f, 1};
                  }},
        StillCase{"PictureGivenATexture",
                  [](TestGame& t) { on<Picture>(t, "HUD/Corner").texture = Asset<Texture>::load("white"); }},
        StillCase{"PanelShown", [](TestGame& t) { t.scene().find("HUD/Panel")->setActive(true); }},
        StillCase{"LampLit",
                  [](TestGame& t) {
                      SceneObject& lamp = t.scene().createObject("Lamp");
                      lamp.transform().setPosition(Vec3(0, 0, 4));
                      lamp.addComponent<PointLight>();
                  }},
        StillCase{"ParticlesBurst",
                  [](TestGame& t) {
                      t.scene().createObject("Puff").addComponent<ParticleBurst>().lifetime = 0.5f;
                  }},
        StillCase{"WindowExposed",
                  [](TestGame&) {
                      SDL_Event e{};
                      e.type = SDL_WINDOWEVENT;
                      e.window.event = SDL_WINDOWEVENT_EXPOSED;
                      SDL_PushEvent(&e);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlRender, ScreenshotFileHoldsTheFrame) {
    testing_support::TempDir dir;
    const auto file = dir.path() / "shots" / "one.png";
    ASSERT_TRUE(renderer->requestScreenshot(file));
    // The file and this capture are asked for before the same frame, so their bytes must match;
    // PNG loses nothing. The file must also be complete when frame() returns.
    Image captured = frame();
    Image saved;
    std::string error;
    ASSERT_TRUE(Image::readPng(file, saved, error)) << error;
    EXPECT_EQ(saved.width(), kWidth);
    EXPECT_EQ(saved.bytes(), captured.bytes());
}

// A shot named after prefs.json (or a picture of the player's) replaced it whole.
TEST_F(GlRender, AScreenshotReplacesOnlyAnEarlierScreenshot) {
    testing_support::TempDir dir;
    const auto prefs = dir.write("prefs.json", R"({"int": {"currency": 900}})");
    Image theirs(4, 4, Pixel{1, 2, 3, 255});
    std::string error;
    ASSERT_TRUE(theirs.writePng(dir.path() / "holiday.png", error)) << error;
    for (const auto& kept : {prefs, dir.path() / "holiday.png"}) {
        const std::string before = testing_support::readFile(kept);
        error = "not called";
        ASSERT_TRUE(renderer->requestScreenshot(kept, [&](const std::string& e) { error = e; }));
        frame();
        EXPECT_NE(error.find("is not a screenshot is there; it is left as it is"), std::string::npos)
            << error;
        EXPECT_EQ(testing_support::readFile(kept), before);
    }
    const auto ours = dir.path() / "shot.png";
    for (int shot = 0; shot < 2; ++shot) {
        error = "not called";
        ASSERT_TRUE(renderer->requestScreenshot(ours, [&](const std::string& e) { error = e; }));
        frame();
        EXPECT_EQ(error, "") << "shot " << shot;
    }
    EXPECT_TRUE(Image::madeBy(ours, Renderer::kScreenshotMaker));
}

TEST(ScreenshotNames, RelativeOnesGoIntoTheScreenshotsFolderAndNeverUpOutOfIt) {
    struct Case {
        const char* name;
        const char* file;  // null: refused
    };
    // Read from the working directory, "prefs.json" or "../prefs.json" overwrote the player's save.
    const Case cases[] = {{"shot.png", "/data/screenshots/shot.png"},
                          {"prefs.json", "/data/screenshots/prefs.json"},
                          {"level 3/aim.png", "/data/screenshots/level 3/aim.png"},
                          {"/tmp/elsewhere.png", "/tmp/elsewhere.png"},
                          {"../prefs.json", nullptr},
                          {"a/../../prefs.json", nullptr},
                          {"folder/", nullptr},
                          {"", nullptr}};
    for (const Case& c : cases) {
        std::filesystem::path file;
        std::string error;
        const bool ok = Renderer::screenshotPath("/data", c.name, file, error);
        EXPECT_EQ(ok, c.file != nullptr) << c.name << ": " << error;
        if (ok && c.file) {
            EXPECT_EQ(file, c.file) << c.name;
        } else if (!ok) {
            EXPECT_NE(error.find(c.name), std::string::npos) << error;
        }
    }
}

TEST(ScreenshotNames, OnlyAPictureWrittenAsTheGamesIsTheGames) {
    testing_support::TempDir dir;
    const Image img(2, 2, Pixel{9, 9, 9, 255});
    std::string error;
    ASSERT_TRUE(img.writePng(dir.path() / "ours.png", error, Renderer::kScreenshotMaker)) << error;
    ASSERT_TRUE(img.writePng(dir.path() / "plain.png", error)) << error;
    ASSERT_TRUE(img.writePng(dir.path() / "other.png", error, "Paint")) << error;
    std::filesystem::create_symlink(dir.path() / "ours.png", dir.path() / "link.png");
    dir.write("short.png", "\x89PNG");
    EXPECT_TRUE(Image::madeBy(dir.path() / "ours.png", Renderer::kScreenshotMaker));
    for (const char* name : {"plain.png", "other.png", "link.png", "short.png", "missing.png"})
        EXPECT_FALSE(Image::madeBy(dir.path() / name, Renderer::kScreenshotMaker)) << name;
    // The name in the file leaves the picture readable as it was.
    Image back;
    ASSERT_TRUE(Image::readPng(dir.path() / "ours.png", back, error)) << error;
    EXPECT_EQ(back.bytes(), img.bytes());
}

TEST_F(GlRender, AScreenshotThatCannotBeWrittenSaysSo) {
    testing_support::TempDir dir;
    // A folder cannot be made under a plain file, whoever runs the test.
    const auto blocked = dir.write("plain.txt", "x") / "shot.png";
    // This text lacks shot.png, so the check below also fails if the callback never runs.
    std::string error = "not called";
    ASSERT_TRUE(renderer->requestScreenshot(blocked, [&](const std::string& e) { error = e; }));
    renderer->screenshotAfterFrames(blocked, 2);
    t.game().run(5);
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    EXPECT_NE(renderer->finalScreenshotError().find("shot.png"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(blocked));
}

TEST_F(GlRender, ScreenshotAfterFramesQuitsTheGame) {
    testing_support::TempDir dir;
    renderer->screenshotAfterFrames(dir.path() / "last.png", 3);
    t.game().run(10);
    EXPECT_TRUE(t.game().hasQuit());
    // The run is allowed 10 frames, so a count of 3 shows that the screenshot ended it, not the
    // limit.
    EXPECT_EQ(t.game().clock().frameCount(), 3);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "last.png"));
}

}  // namespace
