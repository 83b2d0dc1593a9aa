/*
 * Runs queued command lines one after another until one has to wait, and turns their outcomes into
 * printed lines and an exit status. Each update() first settles a pending wait, then pops lines
 * into runOne(), which tokenizes, looks up the command, checks its argument count and calls the
 * handler. Outcomes end in report(), where the first failure of a script line fixes the status.
 * Only one wait can be pending, and the whole queue, typed lines included, stands still until it
 * ends.
 */
#include "app/console.h"

#include <exception>
#include <utility>

#include "app/console_tokens.h"
#include "engine/core/game.h"
#include "engine/core/log.h"

namespace app {

CommandResult CommandResult::waitUntil(std::function<bool()> finished, std::function<CommandResult()> then) {
    CommandResult r(Kind::Wait);
    r.finished_ = std::move(finished);
    r.then_ = std::move(then);
    return r;
}

// The end frame is fixed here: at frame 100, three frames give 103. Zero frames is already
// satisfied when runOne() asks. The closure refers to the game, which must outlive the wait.
CommandResult CommandResult::waitFrames(engine::Game& game, long long frames) {
    long long until = game.clock().frameCount() + frames;
    return waitUntil([&game, until] { return game.clock().frameCount() >= until; });
}

CommandResult CommandResult::fail(const std::string& expected, const std::string& got) {
    CommandResult r(Kind::Fail);
    r.message_ = "expected " + expected + ", got " + got;
    return r;
}

CommandResult CommandResult::error(std::string reason) {
    CommandResult r(Kind::Error);
    r.message_ = std::move(reason);
    return r;
}

Console::Console(engine::Game& game) : game_(game), log_(std::make_unique<engine::LogCapture>()) {}

Console::~Console() = default;

void Console::add(Command command) {
    std::string name = command.name;
    // A replaced command keeps its old position, because its name is already listed.
    if (!commands_.contains(name)) order_.push_back(name);
    commands_.insert_or_assign(std::move(name), std::move(command));
}

const Command* Console::find(std::string_view name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

std::vector<const Command*> Console::commands() const {
    std::vector<const Command*> out;
    for (const auto& name : order_) out.push_back(find(name));
    return out;
}

void Console::queueScriptLines(const std::string& label, const std::vector<std::string>& lines) {
    bool first = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Blank lines are queued too, so line numbers match the script. The very first script does
        // not start a new log window; it also sees lines captured before it ran.
        Pending p{{label, static_cast<int>(i + 1)}, lines[i], true, first && scriptsQueued_};
        first = false;
        queue_.push_back(std::move(p));
        ++scriptLines_;
    }
    scriptsQueued_ = true;
}

void Console::addScript(const std::string& label, std::string_view text) {
    queueScriptLines(label, splitLines(text));
}

void Console::addCommandList(const std::string& label, std::string_view text) {
    queueScriptLines(label, splitCommands(text));
}

void Console::submit(const std::string& line) {
    queue_.push_back(Pending{{"console", ++typedLines_}, line, false, false});
}

void Console::update() {
    settle();
    while (!queue_.empty() && !waiting_) {
        Pending p = std::move(queue_.front());
        queue_.pop_front();
        // Counted down even when the line is then dropped, so scriptsFinished() still becomes true
        // after a failure. Typed lines go on running whatever the status.
        if (p.script) --scriptLines_;
        if (p.script && status_ != 0) continue;
        runOne(p);
    }
}

void Console::settle() {
    if (waiting_ && waiting_()) {
        // The wait is cleared before its follow-up is called, so the console is no longer waiting
        // when the result is reported.
        waiting_ = nullptr;
        waitingOnScript_ = false;
        if (auto then = std::exchange(waitingThen_, nullptr)) report(waitingFor_, then());
    }
}

void Console::runOne(const Pending& p) {
    // Marked before tokenizing, so a script whose first line is blank or a comment still opens its
    // window.
    if (p.startsScript) markLog();
    std::vector<std::string> tokens;
    std::string why;
    if (!tokenize(p.text, tokens, why)) return report(p, CommandResult::error(why));
    if (tokens.empty()) return;
    place_ = p.place;

    const Command* command = find(tokens.front());
    if (!command)
        return report(p,
                      CommandResult::error("unknown command \"" + tokens.front() + "\" (help lists them)"));
    // The arguments point into the local tokens; a handler that returns a wait must copy what its
    // closures need.
    std::span<const std::string> args(tokens.data() + 1, tokens.size() - 1);
    if (args.size() < command->minArgs || args.size() > command->maxArgs)
        return report(p, CommandResult::error("usage: " + command->usage));

    CommandContext context{game_, *this, args};
    // Whatever a command reaches into, a typed or scripted line must not take the game down.
    CommandResult r = CommandResult::done();
    try {
        r = command->run(context);
    } catch (const std::exception& e) {
        r = CommandResult::error(tokens.front() + " failed: " + e.what());
    }
    if (r.kind() == CommandResult::Kind::Wait) {
        // Asked once right away: a condition that already holds lets the queue continue within the
        // same update().
        if (r.finished() && !r.finished()()) {
            waiting_ = r.finished();
            waitingThen_ = r.then();
            waitingFor_ = p;
            waitingOnScript_ = p.script;
        } else if (r.then()) {
            report(p, r.then()());
        }
        return;
    }
    report(p, r);
}

void Console::report(const Pending& p, const CommandResult& r) {
    const char* word = nullptr;
    if (r.kind() == CommandResult::Kind::Fail)
        word = "FAIL ";
    else if (r.kind() == CommandResult::Kind::Error)
        word = "ERROR ";
    if (!word) return;
    print(word + p.place.label + ":" + std::to_string(p.place.line) + ": " + r.message());
    // The first script failure decides: a failed expectation followed by an error stays 1.
    if (p.script && status_ == 0) status_ = r.kind() == CommandResult::Kind::Fail ? 1 : 2;
}

void Console::abortScripts(const std::string& reason) {
    if (status_ != 0 || scriptsFinished()) return;
    Pending here{place_, "", true, false};
    // A waiting script command is already named by place_. Otherwise the next queued script line
    // is blamed, skipping typed lines.
    if (!waitingOnScript_) {
        for (const Pending& p : queue_)
            if (p.script) {
                here.place = p.place;
                break;
            }
    }
    report(here, CommandResult::error(reason));
}

void Console::print(const std::string& line) {
    output_.push_back(line);
    while (output_.size() > kOutputLines) output_.pop_front();
    if (echo_) echo_(line);
}

std::span<const std::string> Console::logWindow() const {
    const auto& lines = log_->lines();
    size_t from = std::min(logMark_, lines.size());
    return std::span<const std::string>(lines.data() + from, lines.size() - from);
}

void Console::markLog() {
    logMark_ = log_->lines().size();
}

}  // namespace app
