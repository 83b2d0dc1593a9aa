#pragma once
// A console over a headless test game, and a component holding a field of every kind.

#include <string>
#include <vector>

#include "app/console.h"
#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "tests/support/test_env.h"

namespace app_test {

class EveryKind : public engine::Component {
  public:
    bool flag = false;
    int count = 0;
    float ratio = 0;
    std::string text;
    engine::Vec2 v2{0};
    engine::Vec3 v3{0};
    engine::Quat turn = engine::kIdentity;
    engine::Color tint;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<EveryKind> partner;
    engine::Asset<engine::Template> crate;
    std::vector<int> ints;
    std::vector<engine::Vec3> points;
    std::vector<std::string> words;
    std::vector<engine::Ref<engine::SceneObject>> objects;

    int twice(int n) const { return 2 * n; }
    void bump() { ++count; }
    void bump(int by) { count += by; }

    static void reflect(engine::TypeBuilder<EveryKind>& t);
};

// A game with the scene "Values": "Holder" (an EveryKind, with a child "Child") and "Other Thing"
// (an EveryKind), a template "Crate", and a console with every command.
class ConsoleFixture {
  public:
    ConsoleFixture();
    engine::Game& game() { return t.game(); }
    EveryKind& holder();
    // Types a line into the console and runs it; returns the lines it printed.
    std::vector<std::string> type(const std::string& line);

    testing_support::TestGame t;
    app::Console console{t.game()};
};

}  // namespace app_test
