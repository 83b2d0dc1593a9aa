// Where UI elements land on screens of any size, and what the UI paints for them.

#include <gtest/gtest.h>

#include <map>

#include "engine/render/null_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/overlay.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// The layout values one element is given. Anchors and pivot are fractions counted from the top
// left, with y downwards. Offset and size are in reference pixels.
struct Placement {
    Vec2 anchorMin, anchorMax, pivot, offset, size;
};

Placement make(Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 offset, Vec2 size) {
    return {amin, amax, pivot, offset, size};
}

void place(SceneObject& o, const Placement& p) {
    RectLayout& r = o.addComponent<RectLayout>();
    r.anchorMin = p.anchorMin;
    r.anchorMax = p.anchorMax;
    r.pivot = p.pivot;
    r.offset = p.offset;
    r.size = p.size;
}

struct LayoutCase {
    const char* name;
    // The window's size in real pixels, which sets the scale from the 1280 x 720 reference.
    int screenW, screenH;
    Placement layout;
    Rect expected;  // screen pixels
};

// gtest finds this by argument-dependent lookup and prints the case's name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class Layouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, PlaceTheElementOnTheScreen) {
    const LayoutCase& c = GetParam();
    testing_support::TestGame t;
    // Draws nothing and is here to give the UI a screen size. It is declared before the UI system
    // that points to it, so it is destroyed after it.
    NullRenderer renderer(c.screenW, c.screenH);
    UiSystem ui(t.game(), &renderer);
    SceneObject& canvas = t.scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    SceneObject& panel = t.scene().createObject("Panel", &canvas.transform());
    // The element sits in a 600 x 400 panel centred on the reference screen.
    place(panel, make({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}));
    SceneObject& el = t.scene().createObject("Element", &panel.transform());
    place(el, c.layout);

    const auto elements = ui.layout(t.scene());
    // Canvas, panel and element give one entry each, parents before children, so index 2 is the
    // element under test. The assert guards that index.
    ASSERT_EQ(elements.size(), 3u);
    const Rect r = elements[2].rect;
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
}

// The scale is the smaller of width / 1280 and height / 720. At 1920 x 1080 it is 1.5, so the
// panel's left edge goes from 340 to 510 and the offset of 10 adds 15, giving 525. At 2560 x 720
// it stays 1, and the panel, centred on 1280, starts at 980. Where the anchors are spread apart,
// size is added to the span between them: 600 wide with a size of -40 gives 560.
INSTANTIATE_TEST_SUITE_P(UiLayout, Layouts,
                         ::testing::Values(
                             // The panel spans 340..940 x 160..560 on the reference screen.
                             LayoutCase{"CentredOnReference",
                                        1280,
                                        720,
                                        make({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}),
                                        {590, 335, 100, 50}},
                             LayoutCase{"TopLeftCornerWithOffsetDown",
                                        1280,
                                        720,
                                        make({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}),
                                        {350, 180, 100, 50}},
                             LayoutCase{"BottomRightPivot",
                                        1280,
                                        720,
                                        make({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}),
                                        {830, 500, 100, 50}},
                             LayoutCase{"StretchedWithInset",
                                        1280,
                                        720,
                                        make({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}),
                                        {360, 180, 560, 360}},
                             LayoutCase{"StretchedAcrossTheTop",
                                        1280,
                                        720,
                                        make({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 60}),
                                        {340, 160, 600, 60}},
                             // A larger window of the same shape scales everything.
                             LayoutCase{"ScaledToFullHd",
                                        1920,
                                        1080,
                                        make({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}),
                                        {525, 270, 150, 75}},
                             // A wider window keeps the scale of its height; the panel stays centred.
                             LayoutCase{"WiderWindowCentresTheReference",
                                        2560,
                                        720,
                                        make({0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50}),
                                        {980, 160, 100, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiLayout, AnElementAnchoredToTheScreenEdgeStaysThereOnAnyShape) {
    // The reference shape, a taller one where the width sets the scale (1, against 1.42 for the
    // height), and a wider one where the height does (1.11, against 1.88 for the width).
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1280, 1024}, std::pair{2400, 800}}) {
        testing_support::TestGame t;
        NullRenderer renderer(w, h);
        UiSystem ui(t.game(), &renderer);
        SceneObject& canvas = t.scene().createObject("Canvas");
        canvas.addComponent<Canvas>();
        SceneObject& el = t.scene().createObject("Fire", &canvas.transform());
        place(el, make({1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}));
        // The button is the last object in the tree, so it is the last entry.
        const Rect r = ui.layout(t.scene()).back().rect;
        const float s = std::min(static_cast<float>(w) / 1280, static_cast<float>(h) / 720);
        // The canvas covers the whole window and not a centred 1280 x 720 area, so the margin is
        // measured from the real edge. At 2400 x 800 the 20 reference pixels become 22.2, and the
        // right edge lies at 2377.8.
        EXPECT_NEAR(r.x + r.width, static_cast<float>(w) - 20 * s, 1e-3f) << w << "x" << h;
        EXPECT_NEAR(r.y + r.height, static_cast<float>(h) - 20 * s, 1e-3f) << w << "x" << h;
    }
}

TEST(UiLayout, AnObjectsScaleGrowsItAndWhatLiesUnderItAboutItsPivot) {
    testing_support::TestGame t;
    NullRenderer renderer(1280, 720);
    UiSystem ui(t.game(), &renderer);
    // The dialog (540..740 x 310..410) doubles about its centre; its children are laid out in
    // its unscaled rectangle and then carried along, the corner also halving about its own pivot.
    t.writeScene("Pop", R"({"objects": [
        {"name": "Root", "components": [{"type": "Canvas"}], "children": [
            {"name": "Dialog", "scale": [2, 2, 1], "components": [{"type": "RectLayout", "size": [200, 100]}],
             "children": [
                {"name": "Title", "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0],
                    "pivot": [0, 0], "offset": [10, 10], "size": [50, 20]}, {"type": "Label", "fontSize": 20}]},
                {"name": "Corner", "scale": [0.5, 0.5, 1], "components": [{"type": "RectLayout",
                    "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [100, 100]}]}]},
            {"name": "Popup", "components": [{"type": "Canvas", "sortOrder": 1}, {"type": "Picture"}]}]}
    ]})");
    ASSERT_TRUE(t.game().loadSceneNow("Pop"));
    t.frames(1);

    // Keeps a list for each name, so an object laid out twice shows up as two entries. Popup could
    // be: it is a canvas of its own and also a child of Root's canvas.
    std::map<std::string, std::vector<UiSystem::Element>> byName;
    for (const UiSystem::Element& e : ui.layout(t.scene())) byName[e.object->name()].push_back(e);
    // Dialog grows about 640, 360. Title's unscaled corner is 550, 320, which goes to 640 + 2 *
    // (550 - 640) = 460 and 360 + 2 * (320 - 360) = 280. Corner halves to 50 x 50 about its own
    // top left and is then doubled with the dialog, back to 100 x 100. Popup has no RectLayout and
    // lies outside the dialog, so it fills the screen unscaled.
    const std::pair<const char*, Rect> expected[] = {
        {"Dialog", {440, 260, 400, 200}},
        {"Title", {460, 280, 100, 40}},
        {"Corner", {440, 260, 100, 100}},
        {"Popup", {0, 0, 1280, 720}},
    };
    for (const auto& [name, rect] : expected) {
        // Indexing the map by a missing name makes an empty list, so this catches an element left
        // out as well as one laid out twice, before the first entry is read.
        ASSERT_EQ(byName[name].size(), 1u) << name << " is laid out once";
        const Rect r = byName[name][0].rect;
        EXPECT_NEAR(r.x, rect.x, 1e-3f) << name;
        EXPECT_NEAR(r.y, rect.y, 1e-3f) << name;
        EXPECT_NEAR(r.width, rect.width, 1e-3f) << name;
        EXPECT_NEAR(r.height, rect.height, 1e-3f) << name;
    }
    // The window is at reference size, so the 2 comes from the dialog's scale alone.
    EXPECT_FLOAT_EQ(byName["Title"][0].scale, 2) << "text grows with its dialog";

    DrawList2D list;
    ui.paint(t.scene(), list);
    EXPECT_EQ(list.items().back().rect, (Rect{0, 0, 1280, 720}))
        << "the inner canvas draws in its own, later turn";
}

// Fills the screen with plain red, a colour the paint test can pick out in the draw list.
class PaintsOverlay : public Component {
  public:
    void paintOverlay(Overlay& o) override {
        o.setColor(Color{1, 0, 0, 1});
        o.drawRect(Rect{0, 0, o.screenWidth(), o.screenHeight()});
    }
    // Empty because the component has no fields for a scene file to set.
    static void reflect(TypeBuilder<PaintsOverlay>&) {}
};

// The panel on top is the last pointer-blocking picture in drawing order (canvases by sort order,
// a canvas further down in its own turn), the same one the layout ends with, whatever is shown.
TEST(UiLayout, ThePanelOnTopIsTheLastBlockingPictureTheLayoutDraws) {
    testing_support::TestGame t;
    UiSystem ui(t.game(), nullptr);
    // Inner is a child of Hud but has sort order 9, so its Ad goes above Top's Fade at 5, and
    // Hud's Dialog lies below both. Glass and Tint come after Dialog in the tree without blocking,
    // so neither may be mistaken for the top panel.
    t.writeScene("Panels", R"({"objects": [
        {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
            {"name": "Fade", "active": false, "components": [{"type": "Picture", "blocksPointer": true}]}]},
        {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
            {"name": "Inner", "components": [{"type": "Canvas", "sortOrder": 9}], "children": [
                {"name": "Ad", "active": false, "components": [{"type": "Picture", "blocksPointer": true}]}]},
            {"name": "Dialog", "active": false, "components": [{"type": "Picture", "blocksPointer": true}],
             "children": [{"name": "Glass", "components": [{"type": "Picture"}]}]},
            {"name": "Tint", "components": [{"type": "Picture"}]}]}
    ]})");
    ASSERT_TRUE(t.game().loadSceneNow("Panels"));
    t.frames(1);
    Scene& scene = t.scene();
    // Works out the answer a second way, from the layout itself. It does not check whether objects
    // are active, so it relies on the layout leaving hidden ones out.
    const auto lastBlockingLaidOut = [&]() -> SceneObject* {
        SceneObject* last = nullptr;
        for (const UiSystem::Element& e : ui.layout(scene))
            if (const Picture* p = e.object->getComponent<Picture>(); p && p->isEnabled() && p->blocksPointer)
                last = e.object;
        return last;
    };
    struct Step {
        const char* show;  // made active, or with a leading '-' made inactive
        const char* top;   // null: no panel up
    };
    // Steps add up: each changes one object and leaves the rest as they were. Panels appear from
    // the lowest canvas to the highest and go again from the top down. The last step hides Dialog
    // through its parent while its own active flag stays set.
    const Step steps[] = {
        {nullptr, nullptr},
        {"Hud/Dialog", "Hud/Dialog"},
        {"Top/Fade", "Top/Fade"},
        {"Hud/Inner/Ad", "Hud/Inner/Ad"},
        {"-Hud/Inner/Ad", "Top/Fade"},
        {"-Top/Fade", "Hud/Dialog"},
        {"-Hud", nullptr},
    };
    for (const Step& s : steps) {
        if (s.show) {
            const bool on = s.show[0] != '-';
            // Skips the leading '-' to get the path. The lookup has to find inactive objects,
            // since the panels start out hidden.
            scene.find(on ? s.show : s.show + 1)->setActive(on);
        }
        SceneObject* top = ui.topModal(scene);
        EXPECT_EQ(top, s.top ? scene.find(s.top) : nullptr) << (s.show ? s.show : "nothing shown");
        // topModal and the layout have to agree at each step, or the panel reported as on top
        // would not be the one drawn there.
        EXPECT_EQ(top, lastBlockingLaidOut()) << (s.show ? s.show : "nothing shown");
        EXPECT_EQ(ui.modalUp(scene), s.top != nullptr);
    }
    // A blocking picture switched off no longer blocks.
    scene.find("Hud")->setActive(true);
    // Showing Hud again brings Dialog back, as its own flag was never cleared. The null below
    // therefore comes from the disabled Picture and not from a hidden object.
    scene.find("Hud/Dialog")->getComponent<Picture>()->setEnabled(false);
    EXPECT_EQ(ui.topModal(scene), nullptr);
}

TEST(UiPaint, OverlayFirstThenCanvasesBySortOrderWithScaledTextAndPressedTint) {
    testing_support::TestGame t;
    // One and a half times the reference, so a size left unscaled would show in the checks below.
    NullRenderer renderer(1920, 1080);
    UiSystem ui(t.game(), &renderer);
    t.writeScene("Hud", R"({"objects": [
        {"name": "Scope", "components": [{"type": "PaintsOverlay"}]},
        {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
            {"name": "Fade", "components": [{"type": "Picture", "color": [0, 0, 0, 0.5]}]}]},
        {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
            {"name": "Score", "components": [{"type": "RectLayout", "size": [300, 40]},
                {"type": "Label", "text": "12 / 46", "fontSize": 30, "alignment": "Right", "color": [1, 1, 0]}]},
            {"name": "Bar", "components": [{"type": "RectLayout", "size": [400, 20]}, {"type": "Slider", "value": 1.5}]},
            {"name": "Fire", "components": [{"type": "Picture", "color": [1, 1, 1, 1]}, {"type": "Button"}]},
            {"name": "Off", "active": false, "components": [{"type": "Label", "text": "hidden"}]}]}
    ]})");
    // The type has to be known before the scene that names it is loaded. Writing the scene file
    // above does not need it.
    Registry::instance().add<PaintsOverlay>("PaintsOverlay");
    ASSERT_TRUE(t.game().loadSceneNow("Hud"));
    t.frames(1);
    // Pressed and not released, so the button is still held when the UI is painted.
    t.scene().find("Hud/Fire")->getComponent<Button>()->press();

    DrawList2D list;
    ui.paint(t.scene(), list);
    const auto& items = list.items();
    // The overlay, the score, two items for the slider, the fire button's picture and the fade.
    // The inactive label adds none. The assert protects the indexing that follows.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].color, (Color{1, 0, 0, 1})) << "the overlay lies under the UI";
    // The overlay is given the window's own pixels, not the 1280 x 720 reference.
    EXPECT_EQ(items[0].rect, (Rect{0, 0, 1920, 1080}));

    EXPECT_EQ(items[1].kind, DrawItem::Kind::Text);
    EXPECT_EQ(items[1].text, "12 / 46");
    EXPECT_FLOAT_EQ(items[1].style.size, 45) << "30 reference pixels at 1.5 times the reference";
    EXPECT_EQ(items[1].style.align, TextAlign::Right);

    // The slider: its track, then a fill limited to the full width.
    EXPECT_FLOAT_EQ(items[2].rect.width, 600);
    // The bar is 400 * 1.5 = 600 pixels wide. The slider's value of 1.5 would carry the fill on to
    // 900 if it were not held at the full width.
    EXPECT_FLOAT_EQ(items[3].rect.width, 600);

    // The picture is white, so the tint shows directly: the colour channels drop to 0.7 while
    // alpha stays at 1.
    EXPECT_EQ(items[4].color, (Color{0.7f, 0.7f, 0.7f, 1})) << "a held button is tinted";
    // Top stands before Hud in the scene file, so its fade coming last is down to sort order 5 and
    // not to file order.
    EXPECT_EQ(items[5].color, (Color{0, 0, 0, 0.5f})) << "the higher sort order draws last";
}

// Help text gives way to a picture that covers the view, whichever of them is painted first;
// other text stays where it was drawn.
TEST(UiPaint, YieldingTextGivesWayToACoverDrawnBeforeOrAfterIt) {
    Texture scope{Image(4, 4)};
    for (bool coverFirst : {false, true}) {
        // A fresh list and overlay for each pass, so a cover drawn in one cannot affect the other.
        DrawList2D list;
        Overlay o(list, 1280, 720);
        o.drawText({0, 0, 10, 10}, "score");
        if (coverFirst) o.drawCover({0, 0, 1280, 720}, scope);
        // Two yielding texts with an ordinary one after them. When the cover comes last, both are
        // already in the list and have to be taken out from between "score" and "ammo", so
        // dropping the end of the list would not do.
        o.drawYieldingText({0, 0, 10, 10}, "help one");
        o.drawYieldingText({0, 0, 10, 10}, "help two");
        o.drawText({0, 0, 10, 10}, "ammo");
        if (!coverFirst) o.drawCover({0, 0, 1280, 720}, scope);
        std::vector<std::string> drawn;
        // Items with a texture are the cover, and the others are known by their text, so one list
        // of words checks both what is left and its order.
        for (const DrawItem& d : list.items()) drawn.push_back(d.texture ? "cover" : d.text);
        EXPECT_EQ(drawn, coverFirst ? (std::vector<std::string>{"score", "cover", "ammo"})
                                    : (std::vector<std::string>{"score", "ammo", "cover"}));
    }
}

}  // namespace
