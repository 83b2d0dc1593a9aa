#include "app/rifle_commands.h"

#include <vector>

#include "app/console.h"
#include "engine/core/game.h"
#include "engine/physics/collider.h"
#include "game/replay/attempt_recorder.h"
#include "game/shooting/fps_controller.h"

namespace app {
namespace {

// Where a shot at the object should go: the middle of its collider when it has one (a figure's
// origin is at its feet), else its origin.
engine::Vec3 aimPoint(const engine::SceneObject& target) {
    const engine::Transform& t = target.transform();
    // The centre is in the object's own space: with the origin at (0, 0, 10), no rotation or
    // scaling and a centre of (0, 1, 0), the aim point is (0, 1, 10).
    if (const engine::Collider* c = target.getComponent<engine::Collider>())
        return t.transformPoint(c->center());
    return t.position();
}

CommandResult aim(CommandContext& c) {
    engine::Scene& scene = c.game.scene();
    engine::SceneObject* target = scene.find(c.args[0]);
    if (!target) return CommandResult::error("no object at \"" + c.args[0] + "\"");
    std::vector<game::FPSController*> views = scene.findObjectsOfType<game::FPSController>();
    if (views.size() != 1)
        return CommandResult::error(views.empty() ? "the scene has no active FPSController to aim"
                                                  : "the scene has more than one active FPSController");
    if (!views[0]->FPSCamera)
        return CommandResult::error("the FPSController at \"" + views[0]->object().path() +
                                    "\" has no view camera");
    // Done as a recorded action, so that a level aimed from the console replays too.
    if (!game::act(c.game, game::ReplayAction::aim(aimPoint(*target))))
        return CommandResult::error("\"" + c.args[0] + "\" is where the view camera is");
    return CommandResult::done();
}

}  // namespace

void addRifleCommands(Console& console) {
    console.add(
        {"aim", "aim PATH",
         "turn the player's view straight at the object at PATH (the middle of its collider), at once", 1, 1,
         aim});
}

}  // namespace app
