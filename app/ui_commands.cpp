/*
 * Console commands that press a button and save a picture of the screen. The click is complete
 * when its handler returns, while the screenshot is only requested there and finishes in a later
 * console update. Its handler returns a wait that shares one outcome with the renderer's callback.
 */
#include "app/ui_commands.h"

#include <memory>
#include <optional>
#include <string>

#include "app/console.h"
#include "engine/core/game.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "game/replay/attempt_recorder.h"

namespace app {
namespace {

CommandResult click(CommandContext& c) {
    engine::SceneObject* obj = c.game.scene().find(c.args[0]);
    if (!obj) return CommandResult::error("no object at \"" + c.args[0] + "\"");
    engine::Button* button = obj->getComponent<engine::Button>();
    if (!button) return CommandResult::error("\"" + c.args[0] + "\" has no Button");
    // Goes through a recorded action, as aim does, so that a level clicked through from the
    // console replays too.
    if (!game::act(c.game, game::ReplayAction::onButton(game::ReplayAction::Kind::Tap, *button)))
        return CommandResult::error("the button at \"" + c.args[0] + "\" cannot be pressed now (inactive)");
    return CommandResult::done();
}

CommandResult screenshot(CommandContext& c) {
    engine::Renderer* renderer = engine::Renderer::of(c.game);
    std::filesystem::path file;
    std::string error;
    if (!engine::Renderer::screenshotPath(c.game.dataDir(), c.args[0], file, error))
        return CommandResult::error("screenshot " + error);
    // Filled in once the frame is saved, or could not be: empty text for saved.
    auto outcome = std::make_shared<std::optional<std::string>>();
    // The callback holds its own reference to the outcome, because this function has returned by
    // the time the frame is saved. Its error parameter hides the local string of the same name.
    if (!renderer ||
        !renderer->requestScreenshot(file, [outcome](const std::string& error) { *outcome = error; }))
        return CommandResult::error("screenshot needs a window or --offscreen (this run draws nothing)");
    return CommandResult::waitUntil([outcome] { return outcome->has_value(); },
                                    [outcome] {
                                        // Runs after the wait has seen a value, which makes the
                                        // double dereference valid: the first reaches the
                                        // optional, the second its text.
                                        return (*outcome)->empty()
                                                   ? CommandResult::done()
                                                   : CommandResult::error("screenshot " + **outcome);
                                    });
}

}  // namespace

void addUiCommands(Console& console) {
    console.add(
        {"click", "click PATH", "press the UI button on the object at PATH as a player would", 1, 1, click});
    console.add({"screenshot", "screenshot FILE",
                 "save a PNG of the next frame (not with --headless); a relative FILE goes into the data "
                 "directory's screenshots",
                 1, 1, screenshot});
}

}  // namespace app
