/*
 * Builds a small game with a known scene and a console attached, for tests that type commands and
 * look at the result. The constructor registers the component, writes the template and scene,
 * loads the scene and runs a frame; type() then works on that state, which lasts as long as the
 * fixture.
 */
#include "tests/app/console_fixture.h"

#include "app/console_commands.h"
#include "engine/core/game.h"

namespace app_test {

void EveryKind::reflect(engine::TypeBuilder<EveryKind>& t) {
    t.field("flag", &EveryKind::flag)
        .field("count", &EveryKind::count)
        .field("ratio", &EveryKind::ratio)
        .field("text", &EveryKind::text)
        .field("v2", &EveryKind::v2)
        .field("v3", &EveryKind::v3)
        .field("turn", &EveryKind::turn)
        .field("tint", &EveryKind::tint)
        .field("other", &EveryKind::other)
        .field("partner", &EveryKind::partner)
        .field("crate", &EveryKind::crate)
        .field("ints", &EveryKind::ints)
        .field("points", &EveryKind::points)
        .field("words", &EveryKind::words)
        .field("objects", &EveryKind::objects)
        .method("twice", &EveryKind::twice)
        .method("bump", engine::overload<>(&EveryKind::bump))
        .method("bump", engine::overload<int>(&EveryKind::bump));
}

ConsoleFixture::ConsoleFixture() {
    // Comes before the load, because the scene names its components by this string.
    engine::Registry::instance().add<EveryKind>("EveryKind");
    app::addConsoleCommands(console);
    t.writeTemplate("Crate", R"({"name": "Crate"})");
    t.writeScene("Values", R"({"objects": [
        {"name": "Holder", "components": [{"type": "EveryKind"}], "children": [{"name": "Child"}]},
        {"name": "Other Thing", "components": [{"type": "EveryKind"}]}
    ]})");
    t.game().loadSceneNow("Values");
    t.frames(1);
}

EveryKind& ConsoleFixture::holder() {
    // Dereferenced unchecked: a test that removes or renames Holder must not call this afterwards.
    return *t.scene().find("Holder")->getComponent<EveryKind>();
}

std::vector<std::string> ConsoleFixture::type(const std::string& line) {
    // Marks where the new output starts, so lines from earlier commands are left out of the
    // result.
    size_t before = console.output().size();
    console.submit(line);
    console.update();
    return {console.output().begin() + static_cast<long>(before), console.output().end()};
}

}  // namespace app_test
