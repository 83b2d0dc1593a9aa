#pragma once
// A component whose methods write what they were called with into one list, for binding tests.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace ui_test {

std::vector<std::string>& calls();

class Target : public engine::Component {
  public:
    void note(std::string s) { calls().push_back("note:" + s); }
    void count(int n) { calls().push_back("count:" + std::to_string(n)); }
    void toggle(bool on) { calls().push_back(on ? "toggle:true" : "toggle:false"); }
    void plain() { calls().push_back("plain"); }
    static void reflect(engine::TypeBuilder<Target>& t) {
        t.method("note", &Target::note).method("count", &Target::count).method("toggle", &Target::toggle);
        t.method("plain", &Target::plain);
    }
};

void registerTarget();

}  // namespace ui_test
