/*
 * Implements a component that keeps its counts and clock readings in plain fields and registers
 * them, with its methods, by name. Two delayed routes, a call by name and a routine, both end in
 * the same ping, which updates the count and both clock readings and then logs.
 */
#include "app/script_probe.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace app {
namespace {

engine::Routine pingAfter(ScriptProbe& probe, float seconds) {
    // The coroutine holds only a reference to the probe across this wait, so the probe has to
    // outlive it.
    co_await engine::waitRealSeconds(seconds);
    probe.ping();
}

}  // namespace

void ScriptProbe::started() {
    ++starts;
    engine::Log::info(label + ": started");
}

void ScriptProbe::ping() {
    ++pings;
    pingPlayTime = static_cast<float>(clock().playTime());
    pingRealTime = static_cast<float>(clock().realTime());
    engine::Log::info(label + ": ping " + std::to_string(pings));
}

void ScriptProbe::pingLater(float seconds) {
    // The text has to match the name given to the method in reflect.
    callLater("ping", seconds);
}

void ScriptProbe::pingAfterRealSeconds(float seconds) {
    startRoutine(pingAfter(*this, seconds));
}

void ScriptProbe::surviveLoads() {
    object().markSurvivesLoads();
}

void ScriptProbe::reflect(engine::TypeBuilder<ScriptProbe>& t) {
    t.field("label", &ScriptProbe::label)
        .field("starts", &ScriptProbe::starts)
        .field("frames", &ScriptProbe::frames)
        .field("physicsSteps", &ScriptProbe::physicsSteps)
        .field("pings", &ScriptProbe::pings)
        .field("pingPlayTime", &ScriptProbe::pingPlayTime)
        .field("pingRealTime", &ScriptProbe::pingRealTime)
        .method("ping", &ScriptProbe::ping)
        .method("pingLater", &ScriptProbe::pingLater)
        .method("pingAfterRealSeconds", &ScriptProbe::pingAfterRealSeconds)
        .method("surviveLoads", &ScriptProbe::surviveLoads);
}

}  // namespace app
