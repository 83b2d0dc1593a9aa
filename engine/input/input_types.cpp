/*
 * Registers MouseCapture and the game's Input with the type registry, giving by name the calls
 * that hold, release and tap virtual buttons or set axes, and read access to the capture states.
 */
#include "engine/input/input_types.h"

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/input/mouse_capture.h"
#include "engine/registry/type_registry.h"

namespace engine {

void registerInputTypes() {
    Registry::instance().add<MouseCapture>("MouseCapture");
    // The lambda looks the input up from the game it is handed, so no Input pointer is kept here.
    Registry::instance().addStatic<Input>(
        "Input", [](Game& g) { return &Input::of(g); },
        [](TypeBuilder<Input>& t) {
            t.method("setButton", &Input::setButton);
            t.method("setAxis", &Input::setAxis);
            t.method("tap", &Input::tap);
            // One-argument forms for on-screen buttons that hold a virtual button.
            t.method("press", &Input::pressButton);
            t.method("release", &Input::releaseButton);
            t.property<bool>(
                "mouseCaptured", [](const Input& in) { return in.mouseCaptured(); }, nullptr);
            // Can be true while mouseCaptured is false, as when the capture is suspended.
            t.property<bool>(
                "mouseCaptureWanted", [](const Input& in) { return in.mouseCaptureWanted(); }, nullptr);
            // Concerns the capture of a control for rebinding, not the mouse.
            t.property<std::string>(
                "captureState",
                [](const Input& in) -> std::string {
                    switch (in.captureState()) {
                        case Input::CaptureState::Waiting:
                            return "Waiting";
                        case Input::CaptureState::Taken:
                            return "Taken";
                        case Input::CaptureState::GivenUp:
                            return "GivenUp";
                        // Covers Idle, and would also hide a state added later.
                        default:
                            return "Idle";
                    }
                },
                nullptr);
        });
}

}  // namespace engine
