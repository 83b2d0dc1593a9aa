#include "app/subsystems.h"

#include <memory>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game.h"
#include "engine/input/event_pump.h"
#include "engine/input/input.h"

namespace app {

void addSubsystems(engine::Game& game, const AppOptions& options) {
    auto& pump = game.addSubsystem(std::make_unique<engine::EventPump>());
    // After the pump: the events it delivers are applied together when the input's frame begins.
    game.addSubsystem(engine::Input::create(pump, options.headless));
    game.addSubsystem(std::make_unique<engine::AnimationSystem>());
    game.addSubsystem(engine::AudioSystem::create(options.headless));
}

}  // namespace app
