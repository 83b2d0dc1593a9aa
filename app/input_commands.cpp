/*
 * Lets console commands drive the game's input. addInputCommands hands the console five functions:
 * four of them set virtual buttons and axes by name on the game's Input, while key works on a
 * named physical key and prefers the event pump. Bad text comes back as an error result before any
 * input changes.
 */
#include "app/input_commands.h"

#include <SDL.h>

#include "app/console.h"
#include "engine/core/game.h"
#include "engine/input/event_pump.h"
#include "engine/input/input.h"
#include "engine/registry/type_registry.h"

namespace app {
namespace {

CommandResult press(CommandContext& c) {
    engine::Input::of(c.game).setButton(c.args[0], true);
    return CommandResult::done();
}

CommandResult release(CommandContext& c) {
    engine::Input::of(c.game).setButton(c.args[0], false);
    return CommandResult::done();
}

CommandResult tap(CommandContext& c) {
    // Down for the next frame, up again after it; the script goes on once the frame has run.
    engine::Input::of(c.game).tap(c.args[0]);
    return CommandResult::waitFrames(c.game, 1);
}

CommandResult axis(CommandContext& c) {
    engine::Value v;
    std::string error;
    // The value is read from v only after parsing succeeded; on bad text the axis keeps its
    // earlier value.
    if (!engine::parseText(engine::Codec<float>::type(), c.args[1], v, error, nullptr))
        return CommandResult::error(error);
    engine::Input::of(c.game).setAxis(c.args[0], *v.as<float>());
    return CommandResult::done();
}

CommandResult key(CommandContext& c) {
    engine::Key k = engine::keyByName(c.args[0]);
    if (k == engine::Key::None) return CommandResult::error("unknown key \"" + c.args[0] + "\"");
    const std::string& state = c.args[1];
    if (state != "down" && state != "up")
        return CommandResult::error("expected down or up, got \"" + state + "\"");
    // The key goes through the event pump like a keyboard's, so every listener sees it: the
    // in-game console, the window's F11 and F12, and the game's input.
    auto* pump = c.game.subsystem<engine::EventPump>();
    // Without a pump the key state is set straight on Input, so no event handler hears of it.
    if (!pump) {
        engine::Input::of(c.game).setKey(k, state == "down");
        return CommandResult::done();
    }
    // Zeroing the event leaves key.repeat at 0, so handlers that skip repeats count this as a
    // fresh press.
    SDL_Event e{};
    e.type = state == "down" ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = state == "down" ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(engine::scancodeOf(k));
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    pump->inject(e);
    return CommandResult::done();
}

}  // namespace

// The functions index c.args without checking its size, so the counts given here must cover the
// highest index used: 1 for args[0], 2 for args[1].
void addInputCommands(Console& console) {
    console.add({"press", "press NAME", "hold virtual button NAME down", 1, 1, press});
    console.add({"release", "release NAME", "let virtual button NAME go", 1, 1, release});
    console.add({"tap", "tap NAME", "virtual button NAME down for one frame, then up", 1, 1, tap});
    console.add({"axis", "axis NAME VALUE", "hold virtual axis NAME at VALUE until set again", 2, 2, axis});
    console.add({"key", "key KEYNAME down|up",
                 "a raw key: LeftShift, Escape, Backquote, F, Q, R, F11, F12, A-Z, 0-9, Space, Return", 2, 2,
                 key});
}

}  // namespace app
