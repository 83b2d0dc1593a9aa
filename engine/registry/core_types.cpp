#include "engine/registry/core_types.h"

#include "engine/core/game.h"
#include "engine/registry/type_registry.h"

namespace engine {

void registerCoreTypes() {
    Registry& r = Registry::instance();
    r.addStatic<Clock>("Clock", [](Game& g) { return &g.clock(); }, [](TypeBuilder<Clock>& t) {
        t.property<float>("scale", [](const Clock& c) { return c.scale(); }, [](Clock& c, float v) { c.setScale(v); });
        t.property<float>("playTime", [](const Clock& c) { return static_cast<float>(c.playTime()); }, nullptr);
        t.property<float>("realTime", [](const Clock& c) { return static_cast<float>(c.realTime()); }, nullptr);
        t.property<float>("frameTime", [](const Clock& c) { return c.frameTime(); }, nullptr);
        t.property<float>("physicsStep", [](const Clock& c) { return c.physicsStep(); },
                          [](Clock& c, float v) { c.setPhysicsStep(v); });
        t.property<int>("frameCount", [](const Clock& c) { return static_cast<int>(c.frameCount()); }, nullptr);
    });
    r.addStatic<Application>("Application", [](Game& g) { return &g.app(); }, [](TypeBuilder<Application>& t) {
        t.property<bool>("online", [](const Application& a) { return a.online(); },
                         [](Application& a, bool v) { a.setOnline(v); });
        t.property<int>("targetFrameRate", [](const Application& a) { return a.targetFrameRate(); },
                        [](Application& a, int v) { a.setTargetFrameRate(v); });
        t.method("quit", &Application::quit);
    });
}

}  // namespace engine
