#pragma once
// What a recording keeps besides the input: things done to the level that do not go through the
// input's virtual buttons and axes. A pointer pressing, letting go of or clicking an on-screen
// button; and what the bot and the console do straight to the player's rig (turning the view at a
// point, firing, raising the scope, stepping its zoom, clicking a button). Each is done again in
// the replay at the same moment of the same frame, through the same code.

#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace engine {
class Button;
class Game;
}  // namespace engine

namespace game {

struct ReplayAction {
    enum class Kind : std::uint8_t {
        Aim,       // the view turned straight at `point`
        Shoot,     // the rifle's fire, as the on-screen FIRE button does it
        Zoom,      // the scope raised or lowered
        ZoomStep,  // the zoom stepped by `step`
        Press,     // a pointer went down on the button at `path`
        Release,   // ... and let it go
        Click,     // ... over it: its click bindings
        Tap,       // the button at `path` pressed and let go at once (the bot's way)
    };
    static constexpr int kKinds = 8;
    // When in its frame it happened: before the frame began (the bot, the console), or with the
    // window's events at the start of the frame (a pointer on a button).
    enum class Phase : std::uint8_t { BeforeFrame, WithEvents };

    Kind kind = Kind::Shoot;
    Phase phase = Phase::BeforeFrame;
    engine::Vec3 point{0};
    int step = 0;
    std::string path;

    static ReplayAction of(Kind kind) {
        ReplayAction a;
        a.kind = kind;
        return a;
    }
    static ReplayAction aim(const engine::Vec3& point);
    static ReplayAction shoot() { return of(Kind::Shoot); }
    static ReplayAction zoom() { return of(Kind::Zoom); }
    static ReplayAction zoomStep(int step);
    static ReplayAction onButton(Kind kind, const engine::Button& button);

    bool operator==(const ReplayAction&) const = default;
};

// Does `action` to the level of `game`'s scene: true when it was done, false when what it acts on
// is not there (no rig, no such button) or would not take it (a button that cannot be used now).
bool apply(engine::Game& game, const ReplayAction& action);

}  // namespace game
