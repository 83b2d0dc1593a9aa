#pragma once
// A component for test scenes and level designers: it counts the hooks it receives and offers
// methods that exercise the scheduler, routines and survival across scene loads,
// so console scripts can check the engine's timing from outside.

#include <string>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace app {

class ScriptProbe : public engine::Component {
  public:
    std::string label = "probe";
    int starts = 0;
    int frames = 0;
    int physicsSteps = 0;
    int pings = 0;
    // Clock readings at the last ping.
    float pingPlayTime = -1;
    float pingRealTime = -1;

    void started() override;
    void frame() override { ++frames; }
    void physicsStep() override { ++physicsSteps; }

    // Counts a ping and logs "LABEL: ping N".
    void ping();
    // ping() after `seconds` of game time (a delayed call by name).
    void pingLater(float seconds);
    // ping() after `seconds` of real time (a routine).
    void pingAfterRealSeconds(float seconds);
    void surviveLoads();

    static void reflect(engine::TypeBuilder<ScriptProbe>& t);
};

}  // namespace app
