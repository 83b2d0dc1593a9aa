// A command that waits can still end in an error, found only once the wait is over (a
// screenshot that cannot be written): the script stops there, at that command's line.

#include <gtest/gtest.h>

#include "engine/core/game.h"
#include "tests/app/console_fixture.h"

namespace {

TEST(ConsoleWait, AnErrorFoundAfterTheWaitStopsTheScriptAtItsLine) {
    app_test::ConsoleFixture c;
    const long long until = c.game().clock().frameCount() + 3;
    c.console.add(
        {"slow-fail", "slow-fail", "waits three frames, then fails", 0, 0, [&](app::CommandContext& ctx) {
             return app::CommandResult::waitUntil(
                 [&game = ctx.game, until] { return game.clock().frameCount() >= until; },
                 [] { return app::CommandResult::error("it went wrong late"); });
         }});
    c.console.addCommandList("-c", "echo before; slow-fail; echo after");
    for (int frame = 0; frame < 10 && !c.console.scriptsFinished() && c.console.status() == 0; ++frame) {
        c.console.update();
        c.t.frames(1);
    }
    c.console.settle();
    EXPECT_EQ(c.console.status(), 2);
    EXPECT_GE(c.game().clock().frameCount(), until) << "the error waited for the end of the wait";
    const std::vector<std::string> printed(c.console.output().begin(), c.console.output().end());
    EXPECT_EQ(printed, (std::vector<std::string>{"before", "ERROR -c:2: it went wrong late"}));
}

}  // namespace
