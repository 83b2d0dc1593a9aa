/*
 * Lets tests compare hook order as plain strings: a Recorder appends its label and the hook's name
 * to one process-wide list, which tests read and clear. reflect() publishes the fields scene files
 * may set and the method delayed calls find by name; registerRecorder() has to run before a file
 * names the type.
 */
#pragma once
// A component that writes every hook it receives into one shared list, for order tests.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/registry/type_registry.h"

namespace core_test {

std::vector<std::string>& events();

class Recorder : public engine::Component {
  public:
    // Two components with the same label give identical entries, so order tests need distinct
    // ones.
    std::string label = "?";
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Recorder> partner;
    std::vector<engine::Ref<engine::SceneObject>> crowd;
    int pings = 0;

    void created() override { events().push_back(label + ":created"); }
    void enabled() override { events().push_back(label + ":enabled"); }
    void started() override { events().push_back(label + ":started"); }
    void frame() override { events().push_back(label + ":frame"); }
    void disabled() override { events().push_back(label + ":disabled"); }
    void Ping() {
        ++pings;
        events().push_back(label + ":Ping");
    }

    static void reflect(engine::TypeBuilder<Recorder>& t) {
        t.field("label", &Recorder::label)
            .field("other", &Recorder::other)
            .field("partner", &Recorder::partner)
            .field("crowd", &Recorder::crowd)
            .field("pings", &Recorder::pings)
            .method("Ping", &Recorder::Ping);
    }
};

void registerRecorder();

}  // namespace core_test
