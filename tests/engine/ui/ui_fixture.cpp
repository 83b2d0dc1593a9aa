/*
 * Keeps one process-wide call list, which tests clear themselves, and registers Target by name.
 */
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {

std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
}

void registerTarget() {
    engine::Registry::instance().add<Target>("Target");
}

}  // namespace ui_test
