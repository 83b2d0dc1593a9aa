#include "app/core_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "app/console.h"
#include "app/console_target.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/registry/type_registry.h"

namespace app {
namespace {

using engine::Value;

// Numbers agree within 1e-4, or within 1e-4 of their size once that exceeds 1, so a large float
// printed at six digits still matches what it was read back from.
bool near(double expected, double actual) {
    // The tolerance grows with the expected value, not the actual one: expecting 100000 allows a
    // difference of 10, expecting 0.5 allows 0.0001.
    return std::abs(expected - actual) <= 1e-4 * std::max(1.0, std::abs(expected));
}

// Both pointers must lead to n floats in a row; the vector cases of matches() pass the address of
// x.
bool nearAll(const float* e, const float* a, int n) {
    for (int i = 0; i < n; ++i)
        if (!near(e[i], a[i])) return false;
    return true;
}

// Only int and float count as numbers; a bool or a string gives nullopt and is compared by its own
// type.
std::optional<double> number(const Value& v) {
    if (const int* i = v.as<int>()) return *i;
    if (const float* f = v.as<float>()) return *f;
    return std::nullopt;
}

bool matches(const Value& expected, const Value& actual) {
    // Numbers come first so that an int and a float can match each other. Further down, both sides
    // must hold the same type.
    if (auto e = number(expected)) {
        auto a = number(actual);
        return a && near(*e, *a);
    }
    if (const auto* e = expected.as<engine::Vec2>()) {
        const auto* a = actual.as<engine::Vec2>();
        return a && nearAll(&e->x, &a->x, 2);
    }
    if (const auto* e = expected.as<engine::Vec3>()) {
        const auto* a = actual.as<engine::Vec3>();
        return a && nearAll(&e->x, &a->x, 3);
    }
    if (const auto* e = expected.as<engine::Quat>()) {
        const auto* a = actual.as<engine::Quat>();
        if (!a) return false;
        // q and -q are the same rotation.
        engine::Quat b = glm::dot(*e, *a) < 0 ? -*a : *a;
        // Copied out by name, so the comparison does not depend on the order in which the
        // quaternion stores its parts.
        const float ev[4] = {e->x, e->y, e->z, e->w}, bv[4] = {b.x, b.y, b.z, b.w};
        return nearAll(ev, bv, 4);
    }
    if (const auto* e = expected.as<engine::Color>()) {
        const auto* a = actual.as<engine::Color>();
        if (!a) return false;
        const float ev[4] = {e->r, e->g, e->b, e->a}, av[4] = {a->r, a->g, a->b, a->a};
        return nearAll(ev, av, 4);
    }
    // Once the indexes are equal, as<T>() below cannot return null for the actual value.
    if (expected.data.index() != actual.data.index()) return false;
    return std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            const T& a = *actual.as<T>();
            if constexpr (std::is_same_v<T, std::monostate>) {
                return true;
            } else if constexpr (std::is_same_v<T, engine::ValueList>) {
                if (a.size() != e.size()) return false;
                // Items go through matches() again, so numbers inside lists get the same tolerance
                // and int/float mixing. Lists of different length have already been refused.
                for (size_t i = 0; i < e.size(); ++i)
                    if (!matches(e[i], a[i])) return false;
                return true;
            } else {
                return e == a;
            }
        },
        expected.data);
}

// Expected numbers are read as numbers whatever the field's kind, so "3.0" can be expected of
// an integer field.
const engine::FieldType& expectationType(const engine::FieldType& type) {
    // Static because the function returns a reference to it that outlives the call.
    static const engine::FieldType numberList{engine::Kind::List, &engine::Codec<float>::type()};
    // With this, 3.5 expected of an integer field holding 3 is a failed expectation rather than a
    // parse error.
    if (type.kind == engine::Kind::Int) return engine::Codec<float>::type();
    if (type.kind == engine::Kind::List && type.element && type.element->kind == engine::Kind::Int)
        return numberList;
    return type;
}

bool parseAs(const engine::FieldType& type, const std::string& text, Value& out, std::string& error,
             engine::Game& game) {
    engine::SceneResolver resolver(game.scene());
    return engine::parseText(type, text, out, error, &resolver);
}

// Resolves "TARGET.FIELD" into a bound field.
bool bindField(engine::Game& game, const std::string& text, FieldAccess& access, std::string& error) {
    // Each step runs only if the one before it succeeded, and the first to fail leaves its reason
    // in `error`. An index on the field, as in "stars[2]", passes through to bind().
    std::string target, field;
    if (!splitMember(text, target, field, error)) return false;
    ConsoleTarget t;
    if (!resolveTarget(game, target, t, error)) return false;
    return access.bind(t, field, error);
}

bool parseCount(const std::string& text, long long& out) {
    Value v;
    std::string ignored;
    // Parsed as an int, so the count is limited to int's range although the result is wider.
    // Negative numbers parse and are then refused by the return value.
    if (!engine::parseText(engine::Codec<int>::type(), text, v, ignored, nullptr)) return false;
    out = *v.as<int>();
    return out >= 0;
}

// The longest a command may take: a wait beyond it (wait 1e308) would never end, and a script
// that wants longer can say so in several commands.
constexpr double kLongestWaitSeconds = 24 * 60 * 60;

// In double precision: "wait 0.2" read as a float would be a hair over twelve frames of 1/60 s.
bool parseSeconds(const std::string& text, double& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size() && out >= 0 && out <= kLongestWaitSeconds;
}

// The same bound in frames, at the run's frame rate.
long long longestWaitFrames(const engine::Game& game) {
    return static_cast<long long>(kLongestWaitSeconds * game.options().fps);
}

std::string prefText(const std::optional<engine::PreferenceStore::Entry>& e) {
    // The same word that expect-pref takes for a missing key, so its messages read alike on both
    // sides.
    if (!e) return "none";
    if (const int* i = std::get_if<int>(&*e)) return std::to_string(*i);
    return engine::formatFloat(std::get<float>(*e));
}

CommandResult load(CommandContext& c) {
    const std::string& name = c.args[0];
    // Has to exist before the load starts, so that it catches what is logged meanwhile. The first
    // captured line becomes the reason in the error.
    engine::LogCapture problems;
    if (!c.game.loadSceneNow(name)) {
        std::string why = problems.lines().empty() ? "the file has errors" : problems.lines().front();
        return CommandResult::error("cannot load scene \"" + name + "\": " + why);
    }
    // The new scene's objects start at the beginning of the next frame.
    return CommandResult::waitFrames(c.game, 1);
}

CommandResult frames(CommandContext& c) {
    long long n;
    if (!parseCount(c.args[0], n) || n > longestWaitFrames(c.game))
        return CommandResult::error("frames needs a whole number from 0 to " +
                                    std::to_string(longestWaitFrames(c.game)) + " (a day of frames), got \"" +
                                    c.args[0] + "\"");
    return CommandResult::waitFrames(c.game, n);
}

CommandResult wait(CommandContext& c) {
    double seconds;
    if (!parseSeconds(c.args[0], seconds))
        return CommandResult::error("wait needs a number of seconds from 0 to " +
                                    std::to_string(static_cast<long long>(kLongestWaitSeconds)) +
                                    " (a day), got \"" + c.args[0] + "\"");
    engine::Game& game = c.game;
    // A hair of slack so that sixty frames of 1/60 s make one second.
    double until = game.clock().realTime() + seconds - 1e-9;
    return CommandResult::waitUntil([&game, until] { return game.clock().realTime() >= until; });
}

CommandResult get(CommandContext& c) {
    FieldAccess field;
    std::string error;
    Value v;
    // The read is attempted only after a successful bind, and either step fills in the error.
    if (!bindField(c.game, c.args[0], field, error) || !field.read(v, error))
        return CommandResult::error(error);
    c.console.print(c.args[0] + " = " + engine::toText(v));
    return CommandResult::done();
}

CommandResult set(CommandContext& c) {
    FieldAccess field;
    std::string error;
    if (!bindField(c.game, c.args[0], field, error)) return CommandResult::error(error);
    Value v;
    // field.type() is the item type when the field is indexed, so "set Target.stars[2] 3" parses 3
    // as one item and not as a list.
    if (!parseAs(field.type(), c.args[1], v, error, c.game)) return CommandResult::error(error);
    // The field's setter can still refuse a value that parsed well; its reason is passed on.
    if (!field.write(v, error)) return CommandResult::error(error);
    return CommandResult::done();
}

CommandResult call(CommandContext& c) {
    std::string targetText, method, error;
    if (!splitMember(c.args[0], targetText, method, error)) return CommandResult::error(error);
    ConsoleTarget target;
    if (!resolveTarget(c.game, targetText, target, error)) return CommandResult::error(error);
    // The first argument is the target and method, so parameter i is read from args[i + 1]. For
    // "call Target.Method 5 6", argc is 2 and parameter 0 is "5".
    size_t argc = c.args.size() - 1;
    // invoke() gets a reader instead of finished values, because the text can only be parsed once
    // the parameter's type is known.
    auto read = [&](size_t i, const engine::FieldType& param, Value& out, std::string& reason) {
        return parseAs(param, c.args[i + 1], out, reason, c.game);
    };
    std::optional<Value> result;
    engine::CallError why;
    if (!target.type->invoke(target.self, method, argc, read, &result, why)) {
        // The cases with a fixed message return directly. A bad argument leaves the switch, and
        // the message below numbers it from 1: index 0 is "argument 1".
        switch (why.why) {
            case engine::CallError::Why::NoMethod:
                return CommandResult::error(target.type->name() + " has no method " + method);
            case engine::CallError::Why::NoForm:
                return CommandResult::error(target.type->name() + "." + method + " has no form taking " +
                                            std::to_string(argc) + (argc == 1 ? " argument" : " arguments"));
            case engine::CallError::Why::BadArgument:
                break;
        }
        return CommandResult::error("argument " + std::to_string(why.argument + 1) + " of " + method + ": " +
                                    why.reason);
    }
    // Stays empty for a call that yields no value, and then nothing is printed.
    if (result) c.console.print(c.args[0] + " = " + engine::toText(*result));
    return CommandResult::done();
}

CommandResult expect(CommandContext& c) {
    FieldAccess field;
    std::string error;
    Value actual, expected;
    if (!bindField(c.game, c.args[0], field, error) || !field.read(actual, error))
        return CommandResult::error(error);
    // Text that does not parse is an error in the script, status 2; only a value that parses and
    // differs is a failed expectation, status 1.
    if (!parseAs(expectationType(field.type()), c.args[1], expected, error, c.game))
        return CommandResult::error(error);
    if (matches(expected, actual)) return CommandResult::done();
    return CommandResult::fail(engine::toText(expected), engine::toText(actual));
}

CommandResult prefs(CommandContext& c) {
    engine::PreferenceStore& store = c.game.prefs();
    const std::string& sub = c.args[0];
    // Takes the usage line from the command table, so the text has one source. It relies on this
    // handler being registered under the name "prefs".
    auto usage = [&] { return CommandResult::error("usage: " + c.console.find("prefs")->usage); };
    // The table only limits the total to between 1 and 3, so each subcommand checks its exact
    // count, its own name included: save 1, get and delete 2, set and setf 3.
    size_t n = c.args.size();
    if (sub == "save") {
        if (n != 1) return usage();
        if (!store.save()) return CommandResult::error("cannot write " + store.file().string());
        return CommandResult::done();
    }
    if (sub == "get" || sub == "delete") {
        if (n != 2) return usage();
        const std::string& key = c.args[1];
        // Reading a missing key is not an error; it prints "none".
        if (sub == "get")
            c.console.print("prefs." + key + " = " + prefText(store.get(key)));
        else
            store.remove(key);
        return CommandResult::done();
    }
    if (sub == "set" || sub == "setf") {
        if (n != 3) return usage();
        Value v;
        std::string error;
        // The subcommand alone decides the stored type: "setf KEY 3" stores a float even though
        // the text is a whole number.
        bool integer = sub == "set";
        const engine::FieldType& type = integer ? engine::Codec<int>::type() : engine::Codec<float>::type();
        if (!engine::parseText(type, c.args[2], v, error, nullptr))
            return CommandResult::error("prefs " + sub + " " + c.args[1] + ": " + error);
        if (integer)
            store.setInt(c.args[1], *v.as<int>());
        else
            store.setFloat(c.args[1], *v.as<float>());
        return CommandResult::done();
    }
    return usage();
}

CommandResult expectPref(CommandContext& c) {
    auto actual = c.game.prefs().get(c.args[0]);
    const std::string& want = c.args[1];
    if (want == "none") {
        // Only a missing key satisfies none; a stored 0 fails with "expected none, got 0".
        if (!actual) return CommandResult::done();
        return CommandResult::fail("none", prefText(actual));
    }
    Value v;
    std::string error;
    if (!engine::parseText(engine::Codec<float>::type(), want, v, error, nullptr))
        return CommandResult::error("expect-pref needs a number or none, got \"" + want + "\"");
    double expected = *v.as<float>();
    if (actual) {
        // The stored type does not matter: an int 3 satisfies both "3" and "3.0". A missing key
        // skips this check and is reported below as "none".
        double a = std::visit([](auto x) { return static_cast<double>(x); }, *actual);
        if (near(expected, a)) return CommandResult::done();
    }
    return CommandResult::fail(engine::formatFloat(static_cast<float>(expected)), prefText(actual));
}

size_t logCount(const Console& console, const std::string& text) {
    auto window = console.logWindow();
    // Counts lines equal to the whole text; a line that merely contains it does not count.
    return static_cast<size_t>(std::count(window.begin(), window.end(), text));
}

CommandResult expectLog(CommandContext& c) {
    if (logCount(c.console, c.args[0]) > 0) return CommandResult::done();
    return CommandResult::fail("a log line \"" + c.args[0] + "\"", "none");
}

CommandResult expectNoLog(CommandContext& c) {
    size_t n = logCount(c.console, c.args[0]);
    if (n == 0) return CommandResult::done();
    // Reports how many such lines the window holds, so the message reads "expected no log line
    // ..., got 2".
    return CommandResult::fail("no log line \"" + c.args[0] + "\"", std::to_string(n));
}

CommandResult echo(CommandContext& c) {
    std::string line;
    // Tokens are joined again with single spaces, so wider gaps survive only inside quotes.
    // Without arguments an empty line is printed.
    for (size_t i = 0; i < c.args.size(); ++i) line += (i ? " " : "") + c.args[i];
    c.console.print(line);
    return CommandResult::done();
}

CommandResult quit(CommandContext& c) {
    engine::Game& game = c.game;
    // The returned wait matters: a plain done would let the console take the next queued line
    // straight away.
    game.quit();
    // Nothing after quit runs.
    return CommandResult::waitUntil([&game] { return game.hasQuit(); });
}

CommandResult help(CommandContext& c) {
    std::vector<const Command*> list;
    // Without an argument the commands are listed in the order in which they were added.
    if (c.args.empty()) {
        list = c.console.commands();
    } else if (const Command* one = c.console.find(c.args[0])) {
        list.push_back(one);
    } else {
        return CommandResult::error("unknown command \"" + c.args[0] + "\"");
    }
    // A column wide enough for most usages; a longer one pushes its help along.
    constexpr size_t kColumn = 28;
    // The padding fills the column but is never less than two spaces: a 10-character usage gets
    // 18, a 40-character one gets 2.
    for (const Command* cmd : list)
        c.console.print(cmd->usage +
                        std::string(std::max(kColumn, cmd->usage.size() + 2) - cmd->usage.size(), ' ') +
                        cmd->help);
    return CommandResult::done();
}

}  // namespace

void addCoreCommands(Console& console) {
    constexpr size_t any = Command::kAnyCount;
    console.add({"load", "load SCENE", "load scene SCENE by name; run frames until its objects have started",
                 1, 1, load});
    console.add({"frames", "frames N", "run N frames (at most a day of them)", 1, 1, frames});
    console.add({"wait", "wait SECONDS",
                 "run frames until SECONDS of real (unscaled) time have passed (at most a day)", 1, 1, wait});
    console.add({"get", "get TARGET.FIELD", "print \"TARGET.FIELD = VALUE\"", 1, 1, get});
    console.add({"set", "set TARGET.FIELD VALUE", "write a registered field", 2, 2, set});
    console.add({"call", "call TARGET.METHOD [ARG..]",
                 "call a registered method (the form with that many arguments)", 1, any, call});
    console.add({"expect", "expect TARGET.FIELD VALUE",
                 "numbers equal within 1e-4; vectors per component; true/false; strings exact", 2, 2,
                 expect});
    console.add({"prefs", "prefs get|set|setf|delete|save",
                 "prefs get KEY; prefs set KEY INT / setf KEY FLOAT (no save); prefs delete KEY; prefs save",
                 1, 3, prefs});
    console.add({"expect-pref", "expect-pref KEY VALUE", "the stored value is VALUE (a number or none)", 2, 2,
                 expectPref});
    console.add(
        {"expect-log", "expect-log \"TEXT\"",
         "an engine log line equal to TEXT was written since the script started (or the last log-mark)", 1, 1,
         expectLog});
    console.add({"expect-no-log", "expect-no-log \"TEXT\"", "no such line was written", 1, 1, expectNoLog});
    console.add({"log-mark", "log-mark",
                 "later expect-log / expect-no-log look only at lines written after this point", 0, 0,
                 [](CommandContext& c) {
                     c.console.markLog();
                     return CommandResult::done();
                 }});
    console.add({"echo", "echo TEXT", "print TEXT", 0, any, echo});
    console.add({"quit", "quit", "quit the game (runs the quit pass)", 0, 0, quit});
    console.add({"help", "help [COMMAND]", "list every command, or show one", 0, 1, help});
}

}  // namespace app
