// The in-game console's handling of keyboard and mouse events: what it takes from the game and
// what it leaves, the input line, history and scrolling.

#include <gtest/gtest.h>

#include "app/in_game_console.h"
#include "app/in_game_console_view.h"
#include "engine/input/event_pump.h"
#include "engine/render/null_renderer.h"
#include "tests/app/console_fixture.h"

namespace {

// All other fields of the event are zero, which means no modifier keys and no repeat. The scancode
// matters just for the key that opens the console.
SDL_Event keyDown(SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    return e;
}
// Starts from the matching press, so that both events carry the same key.
SDL_Event keyUp(SDL_Keycode sym) {
    SDL_Event e = keyDown(sym);
    e.type = SDL_KEYUP;
    return e;
}
// The text is copied into the event's own fixed buffer; snprintf cuts what does not fit and still
// ends it with a null. Lines typed in tests must therefore stay short.
SDL_Event text(const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", t);
    return e;
}
// Position, button and wheel amounts stay zero, because these tests look at who receives the event
// and not at what it says.
SDL_Event mouse(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}
// Carries both the key's symbol and its physical position, as a real press on a US keyboard would.
const SDL_Event kBackquote = keyDown(SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE);

class InGame : public ::testing::Test {
  protected:
    void SetUp() override {
        overlay.attach(pump);
        // Stands in for the game's input. It notes the type of each event that gets past the
        // console, so gameSaw tells what was taken and what was let through.
        pump.addHandler(engine::EventPump::kInput, [this](const SDL_Event& e) {
            gameSaw.push_back(e.type);
            return true;
        });
    }
    void send(const SDL_Event& e) { pump.inject(e); }
    // The update after Return gives the console its turn to run the line, so a test can check the
    // output directly afterwards.
    void typeLine(const char* line) {
        send(text(line));
        send(keyDown(SDLK_RETURN));
        c.console.update();
    }

    // The overlay refers to this fixture's console and is attached to the pump. Both are declared
    // before it, so they are built earlier and destroyed later.
    app_test::ConsoleFixture c;
    engine::EventPump pump;
    app::InGameConsole overlay{c.console};
    std::vector<Uint32> gameSaw;
};

TEST_F(InGame, WhileClosedEveryEventButTheBackquoteReachesTheGame) {
    const SDL_Event events[] = {keyDown(SDLK_w),
                                keyUp(SDLK_w),
                                text("w"),
                                mouse(SDL_MOUSEMOTION),
                                mouse(SDL_MOUSEBUTTONDOWN),
                                mouse(SDL_MOUSEWHEEL),
                                keyDown(SDLK_RETURN)};
    for (const SDL_Event& e : events) send(e);
    EXPECT_EQ(gameSaw.size(), std::size(events));
    EXPECT_FALSE(overlay.isOpen());
    EXPECT_EQ(c.console.output().size(), 0u);
    // The backquote opens the console and is itself kept from the game: the count below is still
    // the number of events sent before it.
    send(kBackquote);
    EXPECT_TRUE(overlay.isOpen());
    EXPECT_EQ(gameSaw.size(), std::size(events));
}

TEST_F(InGame, WhileOpenItTakesTypingAndMouseButLetsKeyReleasesThrough) {
    send(kBackquote);
    // SDL sends a text event after the key press, so the backquote character arrives once the
    // console is open. It must be dropped, and the input line below holds just "w".
    send(text("`"));  // the character of the key that opened it
    send(keyDown(SDLK_w));
    send(text("w"));
    send(mouse(SDL_MOUSEMOTION));
    send(mouse(SDL_MOUSEBUTTONDOWN));
    EXPECT_TRUE(gameSaw.empty());
    EXPECT_EQ(overlay.inputLine(), "w");
    // A release has to get through even while the console is open; otherwise a key held down when
    // it opened would stay pressed for the game.
    send(keyUp(SDLK_w));
    EXPECT_EQ(gameSaw, std::vector<Uint32>{SDL_KEYUP});
    send(keyDown(SDLK_ESCAPE));
    EXPECT_FALSE(overlay.isOpen());
    send(keyDown(SDLK_w));
    // The two events are the earlier release and this press; Escape was used up in closing the
    // console.
    EXPECT_EQ(gameSaw.size(), 2u);
}

TEST_F(InGame, ReturnRunsTheLineWithTheSameCommands) {
    send(kBackquote);
    typeLine("get Clock.scale");
    EXPECT_EQ(overlay.inputLine(), "");
    ASSERT_GE(c.console.output().size(), 2u);
    // The typed line is echoed with "> " in front, before the command prints its result.
    EXPECT_EQ(c.console.output()[0], "> get Clock.scale");
    EXPECT_EQ(c.console.output()[1], "Clock.scale = 1");
    // A mistake is shown and the console stays usable.
    typeLine("jump");
    EXPECT_EQ(c.console.output().back(), "ERROR console:2: unknown command \"jump\" (help lists them)");
    // In the in-game console an error leaves the status at 0, so the next line can still run.
    EXPECT_EQ(c.console.status(), 0);
    typeLine("set Clock.scale 0.5");
    EXPECT_EQ(c.game().clock().scale(), 0.5f);
}

TEST_F(InGame, UpAndDownWalkTheHistoryAndComeBackToTheDraft) {
    send(kBackquote);
    typeLine("echo one");
    typeLine("echo two");
    typeLine("echo two");  // a repeat is kept once
    send(text("draft"));
    std::vector<std::string> seen;
    for (SDL_Keycode k : {SDLK_UP, SDLK_UP, SDLK_UP, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN}) {
        send(keyDown(k));
        seen.push_back(overlay.inputLine());
    }
    // Up gives the newest line, then the older one, and stays there at the oldest. Down returns
    // through "echo two" to the unfinished draft and stays there. If the repeat had been stored
    // twice, the second Up would show "echo two" again.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"echo two", "echo one", "echo one", "echo two", "draft", "draft"}));
}

TEST_F(InGame, EditingMovesOverWholeCharacters) {
    send(kBackquote);
    send(text("a\xC3\xA9z"));  // a, e-acute (two bytes), z
    send(keyDown(SDLK_LEFT));
    send(keyDown(SDLK_LEFT));
    // The cursor counts bytes. The line has four, and two steps left go from 4 to 3 and then to 1,
    // over both bytes of the accented letter. Delete must then remove both, or half a character
    // would remain.
    EXPECT_EQ(overlay.cursor(), 1u);
    send(keyDown(SDLK_DELETE));
    EXPECT_EQ(overlay.inputLine(), "az");
    send(keyDown(SDLK_END));
    send(text("\xC3\xA9"));
    send(keyDown(SDLK_BACKSPACE));
    EXPECT_EQ(overlay.inputLine(), "az");
    send(keyDown(SDLK_HOME));
    send(text(">"));
    EXPECT_EQ(overlay.inputLine(), ">az");
}

TEST_F(InGame, PagesScrollBackThroughTheOutputAndNoFurther) {
    send(kBackquote);
    for (int i = 0; i < 25; ++i) c.console.print("line " + std::to_string(i));
    send(keyDown(SDLK_PAGEUP));
    // The checks below put a page at 10 lines. Six pages up would make 60, but the offset stops at
    // 24, one less than the 25 lines, so the oldest line stays in view; one page down then gives
    // 14.
    EXPECT_EQ(overlay.scrollOffset(), size_t(app::InGameConsole::kPageLines));
    for (int i = 0; i < 5; ++i) send(keyDown(SDLK_PAGEUP));
    EXPECT_EQ(overlay.scrollOffset(), 24u);
    send(keyDown(SDLK_PAGEDOWN));
    EXPECT_EQ(overlay.scrollOffset(), 14u);
    typeLine("echo new");
    // Running a line jumps back to the newest output, so its result is in sight.
    EXPECT_EQ(overlay.scrollOffset(), 0u);
}

// What the console draws: nothing while closed; open, the newest lines just above the input
// line, older ones after scrolling back, and the cursor where it stands in the line.
TEST_F(InGame, ViewShowsTheNewestLinesAndTheCursor) {
    engine::NullRenderer renderer;
    app::InGameConsoleView view(renderer, overlay, c.console);
    // Paints into a new list each time and keeps the text items in the order they were drawn. The
    // input line is drawn last, which is why the checks take it from the back and the newest
    // output line from just before it.
    auto texts = [&] {
        engine::DrawList2D list;
        view.paint(list);
        std::vector<std::string> out;
        for (const auto& item : list.items())
            if (item.kind == engine::DrawItem::Kind::Text) out.push_back(item.text);
        return out;
    };
    for (int i = 0; i < 30; ++i) c.console.print("line " + std::to_string(i));
    EXPECT_TRUE(texts().empty());

    send(kBackquote);
    send(text("get"));
    send(keyDown(SDLK_LEFT));
    auto shown = texts();
    ASSERT_FALSE(shown.empty());
    // The bar marks the cursor, which one step left has put between "e" and "t".
    EXPECT_EQ(shown.back(), "> ge|t");
    EXPECT_EQ(shown[shown.size() - 2], "line 29");
    EXPECT_EQ(shown.front(), "line 14");

    send(keyDown(SDLK_PAGEUP));
    shown = texts();
    // After one page up the newest line in view is 29 - 10 = 19.
    EXPECT_EQ(shown[shown.size() - 2], "line " + std::to_string(29 - app::InGameConsole::kPageLines));
}

}  // namespace
