// The gameplay scene's screen as shipped: the HUD's buttons lie apart at every window shape, the
// controls and the help give way while the bullet-time camera has the view, and the help keeps
// out of the middle and away while the sights are up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/builtin_textures.h"
#include "engine/render/null_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/overlay.h"
#include "engine/ui/ui_system.h"
#include "game/ballistics/as_action_camera.h"
#include "game/ballistics/how_to.h"
#include "game/play/dialog_script.h"
#include "game/shooting/gun.h"
#include "game/state/game_constants.h"
#include "game/state/options.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

// Three sizes of 16:9, two of 4:3 and one much wider, so both a window limited by its width and
// one limited by its height are tried.
constexpr std::pair<int, int> kScreens[] = {{1280, 720},  {640, 360},  {320, 240},
                                            {1920, 1080}, {1024, 768}, {2560, 1080}};

// Googletest builds this anew for each test, so every test starts with its own game and a freshly
// loaded scene. Within one test the game is shared by all its cases and window sizes.
class ShippedHud : public ::testing::Test {
  protected:
    ShippedHud() {
        // The shipped assets have to be in place before the bindings are read from the settings
        // and the scene is loaded.
        t.useShippedAssets();
        Input::of(t.game()).setBindings(InputBindings::fromSettings());  // as the game starts
        t.game().loadScene("GamePlay");
        t.frames(2);
    }
    // An ASSERT cannot be used in a function that returns a value, so a missing path is reported
    // by EXPECT, with the path in the message.
    SceneObject& find(const char* path) {
        SceneObject* o = t.scene().find(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    // Collects what the scene's objects paint over a window of the given size. No frame runs, so a
    // test sees the state exactly as it left it and can ask for several sizes in a row.
    std::vector<DrawItem> overlay(int w, int h) {
        DrawList2D list;
        Overlay o(list, static_cast<float>(w), static_cast<float>(h));
        t.scene().dispatchOverlay(o);
        return list.items();
    }
    // The help is known by its title, which stays the same whatever keys are bound.
    static bool isHelp(const DrawItem& item) {
        return item.kind == DrawItem::Kind::Text && item.text.find("How to play") != std::string::npos;
    }

    testing_support::TestGame t;
};

TEST_F(ShippedHud, ButtonsNeverOverlapOnAnyWindowShape) {
    // Under Auto the touch buttons are hidden from a mouse and keys player, and hidden buttons
    // would leave little to compare.
    game::Options::of(t.game()).setTouchButtons(game::TouchButtons::Always);
    t.frames(1);
    for (auto [w, h] : kScreens) {
        NullRenderer renderer(w, h);
        UiSystem ui(t.game(), &renderer);
        std::vector<UiSystem::Element> buttons;
        // The HUD's own; a modal panel may lie over them.
        for (const UiSystem::Element& e : ui.layout(t.scene()))
            if (e.object->getComponent<Button>() && e.object->transform().root().object().name() == "HUD")
                buttons.push_back(e);
        // Guards against an empty or nearly empty list, with which the loops below would pass
        // without testing anything.
        ASSERT_GE(buttons.size(), 7u);
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const Rect a = buttons[i].rect, b = buttons[j].rect;
                // The length the two share on each axis, negative when there is a gap. Spans of 0
                // to 100 and 90 to 190 give min(100, 190) - max(0, 90) = 10; spans of 0 to 40 and
                // 50 to 90 give 40 - 50 = -10. Buttons overlap only if both are above zero, so
                // edges that just touch are allowed.
                const float across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
                const float down = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
                EXPECT_FALSE(across > 0 && down > 0) << buttons[i].object->name() << " and "
                                                     << buttons[j].object->name() << " at " << w << "x" << h;
            }
    }
}

// Checks the same three things before, during and after the camera's turn: the HUD's canvas, a
// press on the fire button, and the help. The first round matters, since otherwise their absence
// later would prove nothing.
TEST_F(ShippedHud, ControlsAndHelpGiveWayWhileTheActionCameraHasTheView) {
    game::Options::of(t.game()).setTouchButtons(game::TouchButtons::Always);
    NullRenderer renderer(1280, 720);
    UiSystem ui(t.game(), &renderer);
    // Past the objective box, whose shade holds the view and the controls behind it.
    t.scene().find("Panels/Objective")->getComponent<game::DialogScript>()->scaleDown();
    // Gives the box time to shrink away before the controls are looked at.
    t.seconds(1.5);
    const Canvas& hud = *find("HUD").getComponent<Canvas>();
    // Taken while the HUD is up and kept, because the same point is probed again when the button
    // should no longer answer. If no element has the name, the empty rectangle fails the width
    // check below.
    const Rect fire = [&] {
        for (const UiSystem::Element& e : ui.layout(t.scene()))
            if (e.object->name() == "Fire") return e.rect;
        return Rect{};
    }();
    ASSERT_GT(fire.width, 0);
    ASSERT_TRUE(hud.isEnabled());
    std::vector<DrawItem> drawn = overlay(1280, 720);
    ASSERT_EQ(std::count_if(drawn.begin(), drawn.end(), isHelp), 1);

    auto* cam = t.scene().findObjectOfType<game::AS_ActionCamera>();
    cam->ActionBullet(10);
    t.frames(2);
    EXPECT_FALSE(hud.isEnabled());
    // Hiding the HUD is not enough: an unseen button must not take a press either.
    EXPECT_EQ(ui.buttonAt(t.scene(), fire.centre()), nullptr);
    drawn = overlay(1280, 720);
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), isHelp), 0);

    // Ends the camera's hold on the view; one frame later all must be back.
    cam->ClearTarget();
    t.frames(1);
    EXPECT_TRUE(hud.isEnabled());
    EXPECT_NE(ui.buttonAt(t.scene(), fire.centre()), nullptr);
    drawn = overlay(1280, 720);
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), isHelp), 1);
}

TEST_F(ShippedHud, HelpScalesWithTheWindowAndKeepsToTheTopLeftQuarter) {
    // At this size the scale is 1 and the text 24 high, which makes it the measure for the other
    // windows.
    const Rect reference = game::HowTo::helpArea(1280, 720);
    for (auto [w, h] : kScreens) {
        std::vector<DrawItem> drawn = overlay(w, h);
        auto help = std::find_if(drawn.begin(), drawn.end(), isHelp);
        ASSERT_NE(help, drawn.end()) << w << "x" << h;
        const Rect r = help->rect;
        EXPECT_LE(r.x + r.width, w / 2.0f) << w << "x" << h;
        EXPECT_LE(r.y + r.height, h / 2.0f) << w << "x" << h;
        // Never smaller than readable; otherwise it grows and shrinks with the rest of the UI.
        const float scale = std::min(w / 1280.0f, h / 720.0f);
        // The tighter side sets the scale: 1024x768 gives min(0.8, 1.07) = 0.8 and a size of 19.2.
        // At 320x240 it is min(0.25, 0.33) = 0.25, which would give 6, so the floor of 9 holds.
        EXPECT_NEAR(help->style.size, std::max(24 * scale, 9.0f), 1e-3f) << w << "x" << h;
        // The width follows the text's real size and not the window's scale. At 320x240 it is 9 /
        // 24 = 0.375 of the reference, where the window's scale is only 0.25.
        EXPECT_NEAR(r.width, reference.width * help->style.size / 24, 1e-3f) << w << "x" << h;
    }
    // Too small a window to keep it out of the middle: no help at all.
    std::vector<DrawItem> tiny = overlay(160, 120);
    // The text would again be 9 high and so as wide as at 320x240, but in a window half as wide.
    EXPECT_EQ(std::count_if(tiny.begin(), tiny.end(), isHelp), 0);
}

TEST_F(ShippedHud, RaisedSightsHideTheHelp) {
    auto* gun = find("Player/FPSmain/ViewCamera/Rifles/Rifle1").getComponent<game::Gun>();
    ASSERT_TRUE(gun && gun->Active);
    // Set directly and painted without a frame between, so the help has to look at the flag when
    // it paints.
    gun->Zooming = true;
    std::vector<DrawItem> drawn = overlay(1280, 720);
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), isHelp), 0);
    // The scope's picture must be there exactly once, which shows that the overlay was painted and
    // only the help left out. The test for a texture keeps items without one from matching if the
    // rifle had no picture.
    EXPECT_EQ(
        std::count_if(drawn.begin(), drawn.end(),
                      [&](const DrawItem& d) { return d.texture && d.texture == gun->CrosshairZoom.get(); }),
        1);
}

TEST_F(ShippedHud, TouchButtonsShowAsTheSettingSaysOrInAutoWhileThePlayerPlaysByTouch) {
    using Device = Input::Device;
    using game::TouchButtons;
    struct Case {
        TouchButtons setting;
        Device last;
        bool shown;
    };
    // The cases run in order on one game. Touch comes between other devices so that the buttons
    // have to appear and then go again, and the last two pair a setting with the device that would
    // give the opposite under Auto.
    const Case cases[] = {
        {TouchButtons::Auto, Device::KeyboardMouse, false},
        {TouchButtons::Auto, Device::Touch, true},
        {TouchButtons::Auto, Device::Gamepad, false},
        {TouchButtons::Auto, Device::KeyboardMouse, false},
        {TouchButtons::Always, Device::KeyboardMouse, true},
        {TouchButtons::Never, Device::Touch, false},
    };
    const char* const touchOnly[] = {"Fire", "Scope", "Reload", "ZoomIn", "ZoomOut", "NextRifle", "Breath"};
    // What a mouse and keys player keeps whatever the setting: the pause button, the numbers.
    const char* const always[] = {"Pause", "Bullets", "Score", "Clock", "Gauge"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.setting) << " after " << static_cast<int>(c.last));
        game::Options::of(t.game()).setTouchButtons(c.setting);
        Input::of(t.game()).setLastDevice(c.last);
        // The buttons are switched during a frame, so the new setting and device show only after
        // one.
        t.frames(1);
        for (const char* name : touchOnly)
            EXPECT_EQ(find((std::string("HUD/") + name).c_str()).activeSelf(), c.shown) << name;
        for (const char* name : always)
            EXPECT_TRUE(find((std::string("HUD/") + name).c_str()).activeSelf()) << name;
        // The hint is the reverse of the touch buttons: it shows exactly when they do not.
        EXPECT_EQ(find("HUD/Pause Key").activeSelf(), !c.shown)
            << "the pause key's hint, without the buttons";
    }
}

TEST_F(ShippedHud, ThroughAScopeTheStarGaugeAndTheScorePopLieOutsideItsCircleAndComeBackAfter) {
    auto* gun = find("Player/FPSmain/ViewCamera/Rifles/Rifle1").getComponent<game::Gun>();
    ASSERT_TRUE(gun && gun->Active);
    // A rifle aimed through a scope picture, as rifles 2 to 5 are.
    gun->HideGunWhileZooming = true;
    gun->CrosshairZoom = Asset<Texture>::load("scope");
    const char* const moved[] = {"Gauge", "Score Pop"};
    // Lists the elements that are one of the two named objects or lie anywhere below them, with
    // their paths for the messages. Both calls for a window go through the same layout, so the
    // entries can be compared by index once the counts agree.
    auto rects = [&](UiSystem& ui) {
        std::vector<std::pair<std::string, Rect>> out;
        for (const UiSystem::Element& e : ui.layout(t.scene()))
            for (const char* name : moved)
                if (e.object->transform().isChildOf(find((std::string("HUD/") + name).c_str()).transform()) ||
                    e.object->name() == name)
                    out.emplace_back(e.object->path(), e.rect);
        return out;
    };
    for (auto [w, h] : kScreens) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        NullRenderer renderer(w, h);
        UiSystem ui(t.game(), &renderer);
        const auto before = rects(ui);
        ASSERT_FALSE(before.empty());
        gun->Zooming = true;
        // The move happens in a frame, so the layout is read again only after one has run.
        t.frames(1);
        // The circle as the rifle draws it: the picture 1.8 screen heights across.
        const float radius = 1.8f * static_cast<float>(h) * kScopeLens;
        const Vec2 centre(w / 2.0f, h / 2.0f);
        for (const auto& [path, r] : rects(ui)) {
            // Clamping the centre to the rectangle gives the rectangle's closest point to it. With
            // the centre at (640, 360) and a rectangle reaching from (20, 20) to (220, 80) that is
            // (220, 80). A rectangle over the centre gives distance 0 and fails, so no part of it
            // can lie within the circle unnoticed.
            const Vec2 nearest = glm::clamp(centre, Vec2(r.x, r.y), Vec2(r.x + r.width, r.y + r.height));
            EXPECT_GT(glm::distance(nearest, centre), radius) << path;
        }
        gun->Zooming = false;
        t.frames(1);
        const auto after = rects(ui);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            // Compared exactly, since a place reached by adding and taking away an offset could
            // drift a little with each zoom.
            EXPECT_EQ(after[i].second.x, before[i].second.x) << after[i].first;
            EXPECT_EQ(after[i].second.y, before[i].second.y) << after[i].first;
            EXPECT_EQ(after[i].second.width, before[i].second.width) << after[i].first;
        }
    }
}

TEST_F(ShippedHud, HelpNamesTheKeysBoundNowAndReadsAsShippedWithTheDefaults) {
    auto* help = t.scene().findObjectOfType<game::HowTo>(true);
    ASSERT_TRUE(help);
    // The whole text is compared, with its spaces and line breaks, so any change to the wording or
    // the default keys' names shows here.
    EXPECT_EQ(
        help->helpText(),
        "\n  How to play\n\n   - Shoot :Left Mouse\n   - Zoom :Right Mouse\n   - Zoom Scale:Scroll Mouse\n"
        "   - Keep Breath :Hold Left Shift\n   - Switch Guns :Q \n   - Change Bullet Action :F \n     "
        "Random Presets");
    game::Options& options = game::Options::of(t.game());
    // No frame runs between the binding and the question, so the text has to be made from the
    // bindings at the moment it is asked for.
    ASSERT_TRUE(options.bind(game::Options::actionIndex("fire"), game::Options::Column::Keys,
                             Control{Control::Kind::Key, static_cast<int>(Key::K)}));
    EXPECT_NE(help->helpText().find("   - Shoot :K\n"), std::string::npos);
    options.resetBindings();
    EXPECT_NE(help->helpText().find("   - Shoot :Left Mouse\n"), std::string::npos);
}

TEST_F(ShippedHud, HelpShowsForTheFirstSecondsOfAPlayersFirstLevelsAndOnTheHelpKey) {
    auto* help = t.scene().findObjectOfType<game::HowTo>(true);
    ASSERT_TRUE(help);
    Input& in = Input::of(t.game());
    // The button is held for one frame and released for another, so that the next call counts as a
    // new press and not as the old one still held.
    auto press = [&] {
        in.pressButton("Help");
        t.frames(1);
        in.releaseButton("Help");
        t.frames(1);
    };
    // A new player's first level: shown at its start, gone after its seconds.
    EXPECT_TRUE(help->showing());
    // Half a second over the limit, so the rounding of frame lengths cannot decide the outcome.
    t.seconds(help->shownFor + 0.5);
    EXPECT_FALSE(help->showing());
    // The help key brings it back until pressed again.
    press();
    EXPECT_TRUE(help->showing());
    t.seconds(help->shownFor + 0.5);
    EXPECT_TRUE(help->showing()) << "asked for, it stays";
    press();
    EXPECT_FALSE(help->showing());
    // The next levels show it at their start until the player has started a few.
    for (int level = 2; level <= help->firstLevels + 1; ++level) {
        SCOPED_TRACE(level);
        // The changed number alone stands for a new level; the scene is not loaded again. The
        // level the fixture loaded counts as the first, so with firstLevels at 3, levels 2 and 3
        // show the help and 4 does not.
        game::GameConstants::activeLevel = level;
        t.frames(1);
        EXPECT_EQ(help->showing(), level <= help->firstLevels);
        // Lets the help run out, so that seeing it at the next level means it was shown anew.
        t.seconds(help->shownFor + 0.5);
    }
    // The count is kept in the preferences and stops at the limit: the last level of the loop,
    // which showed nothing, has not raised it.
    EXPECT_EQ(t.game().prefs().getInt("howToPlayShown", 0), help->firstLevels);
}

}  // namespace
