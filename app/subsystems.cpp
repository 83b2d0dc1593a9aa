#include "app/subsystems.h"

#include <memory>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/input/event_pump.h"
#include "engine/input/input.h"
#include "engine/physics/physics_subsystem.h"
#include "engine/render/gl_painter_2d.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"
#include "game/replay/attempt_recorder.h"
#include "game/replay/replay_player.h"
#include "services/service_types.h"

namespace app {

bool addSubsystems(engine::Game& game, const AppOptions& options) {
    auto& pump = game.addSubsystem(std::make_unique<engine::EventPump>());
    // Between the pump and the input: a replay does what came with a frame's window events.
    game.addSubsystem(std::make_unique<game::ReplayPlayer>(game));
    // After the pump: the events it delivers are applied together when the input's frame begins.
    game.addSubsystem(engine::Input::create(pump, options.headless));
    // After the input: it records what the input delivers.
    game.addSubsystem(std::make_unique<game::AttemptRecorder>(game));
    game.addSubsystem(std::make_unique<engine::PhysicsSubsystem>());
    game.addSubsystem(std::make_unique<engine::AnimationSystem>());
    game.addSubsystem(engine::AudioSystem::create(options.headless));

    std::unique_ptr<engine::Renderer> renderer;
    if (options.headless) {
        renderer = std::make_unique<engine::NullRenderer>();
    } else {
        // The font is baked while the window opens.
        engine::GlPainter2D::bakeFontsAhead();
        engine::WindowOptions wo;
        wo.offscreen = options.offscreen;
        wo.width = options.windowWidth;
        wo.height = options.windowHeight;
        wo.fullscreen = options.fullscreen;
        wo.vsync = options.vsync;
        std::string error;
        std::unique_ptr<engine::Window> window = engine::Window::open(wo, error);
        std::unique_ptr<engine::GlRenderer> gl =
            window ? engine::GlRenderer::create(std::move(window), error) : nullptr;
        if (!gl) {
            engine::Log::error(error +
                               (options.offscreen
                                    ? ""
                                    : " (--offscreen draws without a display, --headless draws nothing)"));
            return false;
        }
        gl->attach(game, pump);
        renderer = std::move(gl);
    }
    if (!options.screenshot.empty())
        renderer->screenshotAfterFrames(options.screenshot, options.frames > 0 ? options.frames : 1);
    // The UI fills the renderer's 2D list during its render pass, so it runs just before it.
    game.addSubsystem(std::make_unique<engine::UiSystem>(game, renderer.get()));
    game.addSubsystem(std::move(renderer));
    services::attachServices(game);
    return true;
}

}  // namespace app
