/*
 * Holds the one shared event list and registers Recorder under its scene-file name.
 */
#include "tests/engine/core/recorder_fixture.h"

namespace core_test {

std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

void registerRecorder() {
    engine::Registry::instance().add<Recorder>("Recorder");
}

}  // namespace core_test
