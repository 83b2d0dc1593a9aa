#include "engine/input/input_types.h"

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/registry/type_registry.h"

namespace engine {

void registerInputTypes() {
    Registry::instance().addStatic<Input>(
        "Input", [](Game& g) { return &Input::of(g); },
        [](TypeBuilder<Input>& t) {
            t.method("setButton", &Input::setButton);
            t.method("setAxis", &Input::setAxis);
            t.method("tap", &Input::tap);
        });
}

}  // namespace engine
