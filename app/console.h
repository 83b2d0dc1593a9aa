#pragma once
// The developer console: a table of commands and the queue that runs them. Script files, -c
// text and lines typed into the in-game console all go through it. Commands run between frames;
// one that needs frames to pass (frames, wait, load) keeps the queue waiting until its condition
// holds, so the game loop goes on while it waits.
//
// Each module adds its own commands with add(): a name, a usage line, one line of help and a
// handler that returns done, wait-until, a failed expectation or an error.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Game;
class LogCapture;
}  // namespace engine

namespace app {

class Console;

// What a handler reports back.
class CommandResult {
  public:
    enum class Kind { Done, Wait, Fail, Error };

    static CommandResult done() { return CommandResult(Kind::Done); }
    // The command goes on until `finished` returns true; asked before every frame. `then`, when
    // given, tells how it ended (an error found only once the wait is over).
    static CommandResult waitUntil(std::function<bool()> finished, std::function<CommandResult()> then = {});
    // The command goes on until `frames` more frames have run.
    static CommandResult waitFrames(engine::Game& game, long long frames);
    // A failed expectation: "FAIL FILE:LINE: expected X, got Y"; a script exits with status 1.
    static CommandResult fail(const std::string& expected, const std::string& got);
    // A script error: "ERROR FILE:LINE: REASON"; a script exits with status 2.
    static CommandResult error(std::string reason);

    Kind kind() const { return kind_; }
    const std::string& message() const { return message_; }
    const std::function<bool()>& finished() const { return finished_; }
    const std::function<CommandResult()>& then() const { return then_; }

  private:
    explicit CommandResult(Kind kind) : kind_(kind) {}
    Kind kind_;
    std::string message_;
    std::function<bool()> finished_;
    std::function<CommandResult()> then_;
};

// What a handler gets: the game, the console and the tokens after the command's name.
struct CommandContext {
    engine::Game& game;
    Console& console;
    std::span<const std::string> args;
};

struct Command {
    static constexpr size_t kAnyCount = static_cast<size_t>(-1);

    std::string name;
    std::string usage;  // "get TARGET.FIELD"
    std::string help;   // one line
    size_t minArgs = 0;
    size_t maxArgs = kAnyCount;
    std::function<CommandResult(CommandContext&)> run;
};

// Where a command came from, as FAIL and ERROR lines name it.
struct SourcePlace {
    std::string label;  // script file, "-c" or "console"
    int line = 0;
};

class Console {
  public:
    static constexpr size_t kOutputLines = 2000;

    explicit Console(engine::Game& game);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    engine::Game& game() const { return game_; }

    // Adds a command; a later one of the same name replaces the earlier in its place.
    void add(Command command);
    const Command* find(std::string_view name) const;
    // In the order they were added.
    std::vector<const Command*> commands() const;

    // Queues a script: one command per line, named `label` in messages. Scripts run in the order
    // they are queued, and each starts a new window for expect-log.
    void addScript(const std::string& label, std::string_view text);
    // Queues -c text: commands separated by ';', numbered from 1.
    void addCommandList(const std::string& label, std::string_view text);
    // A line typed into the in-game console. Its failures are printed and nothing stops.
    void submit(const std::string& line);

    // Runs queued commands until one has to wait or none is left. Call between frames.
    void update();
    // Ends a wait whose condition now holds without running anything after it (the game has
    // stopped running frames).
    void settle();
    // Nothing is queued and no command is waiting.
    bool idle() const { return queue_.empty() && !waiting_; }
    // Every queued script command has run (typed lines do not count).
    bool scriptsFinished() const { return scriptLines_ == 0 && !waitingOnScript_; }
    // 0 while every script command has passed; 1 after a failed expectation; 2 after a script
    // error. Once not 0 the remaining script commands are dropped.
    int status() const { return status_; }
    // The place of the command that is running or waiting (or ran last).
    const SourcePlace& place() const { return place_; }
    // Ends the scripts as a script error at the current place (a run that ran out of frames).
    void abortScripts(const std::string& reason);

    // A line of output: kept for the in-game console and passed to the echo (stdout).
    void print(const std::string& line);
    const std::deque<std::string>& output() const { return output_; }
    void setEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }

    // Engine log lines written since the current script started or since the last markLog().
    std::span<const std::string> logWindow() const;
    void markLog();

  private:
    struct Pending {
        SourcePlace place;
        std::string text;
        bool script = false;
        bool startsScript = false;
    };
    void queueScriptLines(const std::string& label, const std::vector<std::string>& lines);
    void runOne(const Pending& p);
    void report(const Pending& p, const CommandResult& r);

    engine::Game& game_;
    std::map<std::string, Command, std::less<>> commands_;
    std::vector<std::string> order_;
    std::deque<Pending> queue_;
    size_t scriptLines_ = 0;
    bool scriptsQueued_ = false;
    std::function<bool()> waiting_;
    std::function<CommandResult()> waitingThen_;
    Pending waitingFor_;
    bool waitingOnScript_ = false;
    SourcePlace place_;
    int typedLines_ = 0;
    int status_ = 0;
    std::deque<std::string> output_;
    std::function<void(const std::string&)> echo_;
    std::unique_ptr<engine::LogCapture> log_;
    size_t logMark_ = 0;
};

}  // namespace app
