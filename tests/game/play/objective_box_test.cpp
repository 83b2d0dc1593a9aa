// Every objective the box can show (levels 1 to 40 and the free-roam notice) fits inside the
// shipped box's text area at every window size from 640x360 up, wrapped at its width.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/null_renderer.h"
#include "engine/render/text_layout.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "game/play/dialog_script.h"
#include "game/play/level_manager.h"
#include "game/play/level_objective.h"
#include "game/state/game_constants.h"
#include "tests/support/test_env.h"

using namespace engine;

namespace {

TEST(ObjectiveBox, EveryObjectiveWrapsInsideTheBoxAtEveryWindowSize) {
    testing_support::TestGame t;
    // The shipped scene and its texts are what is being measured, so a small scene made for the
    // test would prove nothing here.
    t.useShippedAssets();
    game::GameConstants::setDefaults();
    ASSERT_TRUE(t.game().loadSceneNow("GamePlay"));
    t.frames(1);

    std::vector<std::string> texts = {game::DialogScript::freeRoamText()};
    for (int level = 1; level <= 10; ++level) texts.push_back(game::DialogScript::objectiveOf(level));
    // The later levels' objectives stand on their content groups, built here as arming them would.
    for (const Ref<SceneObject>& group : t.scene().findObjectOfType<game::LevelManager>()->levels)
        t.scene().buildDeferredContent(*group);
    for (const game::LevelObjective* o : t.scene().findObjectsOfType<game::LevelObjective>(true))
        texts.push_back(o->text);
    // One free-roam notice, ten objectives from the script and thirty from the level groups.
    // Without this check a group that was not built would pass unnoticed, its text never measured.
    ASSERT_EQ(texts.size(), 41u);

    const TextMetrics metrics;
    const Label& label = *t.scene().find("Panels/Objective/Box/Text")->getComponent<Label>();
    for (const Vec2 size :
         {Vec2(640, 360), Vec2(800, 600), Vec2(1280, 720), Vec2(1920, 1080), Vec2(2560, 1080)}) {
        // Each size gets its own renderer and UI system over the same loaded scene, so the layout
        // is computed afresh without a reload.
        NullRenderer screen(static_cast<int>(size.x), static_cast<int>(size.y));
        UiSystem ui(t.game(), &screen);
        Rect box, area;
        float scale = 1;
        for (const UiSystem::Element& e : ui.layout(t.scene())) {
            // The parent's name is compared too, since Box alone could also name an object in
            // another panel.
            if (e.object->name() == "Box" && e.object->transform().parent()->object().name() == "Objective")
                box = e.rect;
            if (e.object == &label.object()) {
                area = e.rect;
                scale = e.scale;
            }
        }
        // A zero width would mean that the text element was not found in the layout, and the
        // comparisons below would have no meaning.
        ASSERT_GT(area.width, 0);
        for (const std::string& text : texts) {
            SCOPED_TRACE(text + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
            // The area is in window pixels, so the font size must be scaled by the same layout
            // factor before wrapping.
            TextStyle style{label.fontSize * scale, label.alignment, label.wrap, label.shadow};
            const std::vector<TextLine> lines = metrics.lines(text, style, area.width);
            // The text's height is taken as lines times font size: three lines at size 20 need 60.
            // The half pixel allows for rounding.
            EXPECT_LE(static_cast<float>(lines.size()) * style.size, area.height + 0.5f);
            for (const TextLine& line : lines) EXPECT_LE(line.width, area.width + 0.5f) << line.text;
            EXPECT_TRUE(box.contains(area.min()) && box.contains(area.max()));
        }
    }
}

}  // namespace
