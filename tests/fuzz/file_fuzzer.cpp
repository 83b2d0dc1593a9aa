// A mutation fuzzer over the game's own data files: scenes, templates, level files, animations,
// animators, settings.json and recordings of level attempts. Each run takes one shipped file (for
// recordings, one made here), mutates it, puts it where the game looks first (the --assets
// folder; settings.json is installed as the settings), loads it the way the game does and plays a
// few headless frames of what loaded (a recording that reads is played back). Whatever the input, a
// run must end in a reported error or in frames played, never in a crash, a hang or a sanitizer
// report; build it with the sanitizers (cmake --preset asan) to catch memory and UB faults.
//
// Our own small mutator rather than a coverage-guided engine: the inputs are JSON, and most of
// what goes wrong is in what a well-formed file says (a huge number, a wrong type, a missing or
// repeated key, a name of the wrong thing), which mutating the parsed document reaches far more
// often than mutating bytes. A quarter of the runs mutate bytes too, for the reader itself.
//
//   build-asan/tests/fuzz_files [--runs N] [--seed S] [--first I] [--kind KIND] [--verbose]
//     KIND: scene, template, level, animation, animator, settings or replay (default: all, evenly)
//   build-asan/tests/fuzz_files --replay KIND FILE     (one saved input, e.g. a crash's)
//   --verbose prints the game's log lines too (they are dropped otherwise).
//
// A recording is mutated in its frames (then packed and sealed again, so that the frames' reader
// sees the change), in its start and result, or as raw bytes (which the check sum mostly refuses).
//
// Before each run its input is written to fuzz-input.json (fuzz-input.replay for a recording) in
// the work folder (printed at the start), so the input of a run that crashed is there to replay. Run I of
// seed S is the same on every machine: --seed S --first I --runs 1 repeats it.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_options.h"
#include "app/game_files.h"
#include "app/registration.h"
#include "app/subsystems.h"
#include "engine/assets/asset.h"
#include "engine/assets/settings.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/registry/type_registry.h"
#include "game/replay/build_id.h"
#include "game/replay/recorded_frame.h"
#include "game/replay/recording.h"
#include "game/replay/replay_player.h"
#include "game/state/game_constants.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kShipped = fs::path(SNIPER_SOURCE_DIR) / "assets";
const char* const kKinds[] = {"scene", "template", "level", "animation", "animator", "settings", "replay"};
// Frames played after a load: enough for every start-up and a few physics steps.
constexpr int kFrames = 12;
// Stands in for a number no double holds, which a parsed document cannot carry.
const char* const kHugeMark = "@@fuzz-huge-number@@";

FILE* out = stdout;  // our own lines; the game's log goes elsewhere

struct Seed {
    std::string kind;
    std::string name;  // file stem
    std::string text;
};

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string folderOf(const std::string& kind) {
    return kind == "scene" ? "scenes" : kind + "s";
}

// --- What mutations draw from ---

struct Dictionary {
    std::vector<std::string> strings;  // every key and string of the shipped files, type and field names
    std::vector<json> values;          // every value of the shipped files
};

void collect(const json& j, Dictionary& d) {
    d.values.push_back(j);
    if (j.is_string()) d.strings.push_back(j.get<std::string>());
    if (j.is_object())
        for (auto& [k, v] : j.items()) {
            d.strings.push_back(k);
            collect(v, d);
        }
    if (j.is_array())
        for (const json& v : j) collect(v, d);
}

json interesting(std::mt19937_64& rng, const Dictionary& d) {
    static const std::vector<json> fixed = {0,
                                            -1,
                                            1,
                                            2,
                                            -0.0,
                                            0.5,
                                            1e-45,
                                            1e-300,
                                            1e6,
                                            1e7,
                                            1e15,
                                            1e20,
                                            -1e20,
                                            3e38,
                                            1e39,
                                            -1e39,
                                            1e300,
                                            2147483647,
                                            2147483648LL,
                                            -2147483647 - 1,
                                            -2147483649LL,
                                            4294967295LL,
                                            4294967296LL,
                                            9223372036854775807LL,
                                            18446744073709551615ULL,
                                            kHugeMark,
                                            "",
                                            "x",
                                            "#fff",
                                            "#zzzzzz",
                                            "#ff00ff80",
                                            "../../../../etc/passwd",
                                            "/dev/zero",
                                            "Player",
                                            "Player/Pivot",
                                            "Nowhere/Else",
                                            "%s%n",
                                            nullptr,
                                            true,
                                            false,
                                            json::array(),
                                            json::object(),
                                            json::array({0, 0, 0}),
                                            json::array({1e20, 1e20, 1e20}),
                                            json::array({1, 2}),
                                            json::array({1, 2, 3, 4, 5}),
                                            json::array({kHugeMark, 0, 0}),
                                            json::array({-1e30, 1e30, 0})};
    switch (rng() % 5) {
        case 0:
        case 1:
            return fixed[rng() % fixed.size()];
        case 2:
            return d.strings[rng() % d.strings.size()];
        case 3:
            return d.values[rng() % d.values.size()];
        default: {
            // A long string, or a long list.
            if (rng() % 2) return std::string(1 + rng() % 20000, static_cast<char>('a' + rng() % 26));
            json list = json::array();
            for (size_t i = 0, n = 1 + rng() % 300; i < n; ++i)
                list.push_back(static_cast<int>(rng() % 7) - 3);
            return list;
        }
    }
}

// Every node of the document, with its parent (null for the root).
void nodes(json& j, json* parent, std::vector<std::pair<json*, json*>>& out) {
    out.emplace_back(&j, parent);
    if (j.is_structured())
        for (auto& child : j) nodes(child, &j, out);
}

void removeFrom(json& parent, const json* child) {
    if (parent.is_object()) {
        for (auto it = parent.begin(); it != parent.end(); ++it)
            if (&*it == child) {
                parent.erase(it);
                return;
            }
    } else if (parent.is_array()) {
        for (size_t i = 0; i < parent.size(); ++i)
            if (&parent[i] == child) {
                parent.erase(i);
                return;
            }
    }
}

void mutateDocument(json& doc, std::mt19937_64& rng, const Dictionary& d) {
    std::vector<std::pair<json*, json*>> all;
    nodes(doc, nullptr, all);
    auto [node, parent] = all[rng() % all.size()];
    switch (rng() % 9) {
        case 0:
        case 1:
            *node = interesting(rng, d);
            break;
        case 2:
            // A value of the same kind, which the loader's type checks let through.
            for (int tries = 0; tries < 50; ++tries)
                if (json v = interesting(rng, d);
                    v.type() == node->type() || (v.is_number() && node->is_number())) {
                    *node = v;
                    break;
                }
            break;
        case 3:
            // A number of a very different size, or a name of something else.
            if (node->is_number()) {
                const double scale[] = {0, 1e-7, 1e3, 1e6, 1e9, 1e18, 1e30, -1};
                const double v =
                    node->get<double>() * scale[rng() % std::size(scale)] + static_cast<double>(rng() % 3);
                // Whole numbers stay whole where they can, for the fields that take only those.
                if (node->is_number_float() || !(std::abs(v) < 9e18))
                    *node = v;
                else
                    *node = static_cast<std::int64_t>(v);
            } else if (node->is_string()) {
                *node = d.strings[rng() % d.strings.size()];
            }
            break;
        case 4:
            if (parent) removeFrom(*parent, node);
            break;
        case 5:
            if (parent && parent->is_array()) parent->push_back(*node);  // a repeated item
            break;
        case 6:
            if (node->is_object()) (*node)[d.strings[rng() % d.strings.size()]] = interesting(rng, d);
            break;
        case 7:
            *node = *all[rng() % all.size()].first;  // a value from elsewhere
            break;
        default:
            // Deep nesting.
            for (int i = 0, n = 1 + static_cast<int>(rng() % 400); i < n; ++i) *node = json::array({*node});
            break;
    }
}

void mutateBytes(std::string& s, std::mt19937_64& rng) {
    if (s.empty()) s = "{";
    const size_t at = rng() % s.size();
    switch (rng() % 6) {
        case 0:
            s[at] = static_cast<char>(rng() % 256);
            break;
        case 1:
            s.erase(at, 1 + rng() % 16);
            break;
        case 2:
            s.insert(at, std::string(1 + rng() % 4, "{}[]\",:0e-9.\\u"[rng() % 15]));
            break;
        case 3:
            s.insert(at, s.substr(rng() % s.size(), rng() % 64));
            break;
        case 4:
            s.resize(at);
            break;
        default:
            s.insert(at, "1e999");
            break;
    }
}

std::string mutate(const std::string& text, std::mt19937_64& rng, const Dictionary& d) {
    json doc = json::parse(text, nullptr, false);
    std::string result = text;
    if (!doc.is_discarded()) {
        // Mostly one change, so that much of what is changed still loads and plays.
        for (int i = 0, n = rng() % 3 ? 1 : 2 + static_cast<int>(rng() % 3); i < n; ++i)
            mutateDocument(doc, rng, d);
        result = doc.dump(static_cast<int>(rng() % 3) - 1);
        const std::string mark = std::string("\"") + kHugeMark + "\"";
        for (size_t p; (p = result.find(mark)) != std::string::npos;) result.replace(p, mark.size(), "1e999");
    }
    if (doc.is_discarded() || rng() % 4 == 0)
        for (int i = 0, n = 1 + static_cast<int>(rng() % 3); i < n; ++i) mutateBytes(result, rng);
    return result;
}

// --- Recordings ---

// A recording of a little of everything a frame can hold, on the gameplay scene's own names.
std::string sampleRecording() {
    static const std::vector<std::string> names = {"Cancel",  "Fire1",    "Fire2",   "Mouse ScrollWheel",
                                                   "Mouse X", "Mouse X1", "Mouse Y", "Mouse Y1"};
    game::Recording rec;
    rec.buildId = game::buildId();
    rec.level = 1;
    rec.rifle = 1;
    rec.seed = 7;
    rec.result.frames = 60;
    game::FrameWriter w(
        [](const std::string& n) { return n.find('1') != std::string::npos ? 0.006f : 0.1f; });
    for (int f = 0; f < 60; ++f) {
        engine::InputFrame in;
        for (size_t i = 0; i < names.size(); ++i) {
            engine::InputFrame::Virtual v;
            v.name = &names[i];
            const float k = static_cast<float>((f * 7 + static_cast<int>(i) * 3) % 11 - 5);
            v.value = v.raw =
                i >= 4 ? k * (i % 2 ? 0.006f : 0.1f) : (f % 9 == static_cast<int>(i) ? 1.0f : 0.0f);
            v.buttons = v.value > 0 ? engine::InputFrame::kHeld |
                                          (f % 9 == static_cast<int>(i) ? engine::InputFrame::kDown : 0)
                                    : 0;
            in.virtuals.push_back(v);
        }
        in.keys[static_cast<size_t>(f % engine::kKeyCount)] = engine::InputFrame::kHeld;
        std::vector<game::ReplayAction> actions;
        if (f == 3) actions.push_back(game::ReplayAction::of(game::ReplayAction::Kind::Tap));
        if (f % 13 == 5) actions.push_back(game::ReplayAction::aim({-855.0f + f, 5, -600}));
        if (f % 13 == 6) actions.push_back(game::ReplayAction::shoot());
        if (f % 17 == 2) actions.push_back(game::ReplayAction::zoom());
        if (f % 19 == 4) actions.push_back(game::ReplayAction::zoomStep(f % 2 ? 1 : -1));
        for (auto& a : actions)
            if (a.kind == game::ReplayAction::Kind::Tap) a.path = "Panels/Objective/Box/Go";
        w.add(f % 5 ? 1.0 / 60 : (16000 + f * 37) / 1e6, in, actions);
    }
    rec.frames = w.frames();
    rec.frameBytes = w.bytes();
    std::vector<std::uint8_t> bytes = game::encode(rec);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> bytesOf(const std::string& s) {
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

void mutateBinary(std::vector<std::uint8_t>& b, std::mt19937_64& rng) {
    if (b.empty()) b.push_back(0);
    const size_t at = rng() % b.size();
    // Bytes that matter to varints and floats: the continuation bit, all ones, an f32's NaN.
    static const std::vector<std::vector<std::uint8_t>> marks = {
        {0x80},
        {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f},
        {0x00, 0x00, 0xc0, 0x7f},
        {0x7f},
        {0}};
    switch (rng() % 7) {
        case 0:
            b[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
            break;
        case 1:
            b[at] = static_cast<std::uint8_t>(rng());
            break;
        case 2:
            b.erase(b.begin() + static_cast<long>(at),
                    b.begin() + static_cast<long>(std::min(b.size(), at + 1 + rng() % 8)));
            break;
        case 3: {
            const auto& m = marks[rng() % marks.size()];
            b.insert(b.begin() + static_cast<long>(at), m.begin(), m.end());
            break;
        }
        case 4: {
            const size_t from = rng() % b.size(), n = std::min(b.size() - from, size_t{1} + rng() % 32);
            std::vector<std::uint8_t> copy(b.begin() + static_cast<long>(from),
                                           b.begin() + static_cast<long>(from + n));
            b.insert(b.begin() + static_cast<long>(at), copy.begin(), copy.end());
            break;
        }
        case 5:
            b.resize(at);
            break;
        default: {
            const auto& m = marks[rng() % marks.size()];
            for (size_t i = 0; i < m.size() && at + i < b.size(); ++i) b[at + i] = m[i];
            break;
        }
    }
}

std::string mutateRecording(const std::string& text, std::mt19937_64& rng) {
    game::Recording rec;
    std::string error;
    std::vector<std::uint8_t> bytes = bytesOf(text);
    const int how = static_cast<int>(rng() % 8);
    if (how < 6 && game::decode(bytes, rec, error)) {
        if (how < 4) {
            for (int i = 0, n = 1 + static_cast<int>(rng() % 3); i < n; ++i)
                mutateBinary(rec.frameBytes, rng);
        } else {
            // The start and the result, each field to something a recording of ours never holds.
            const double odd[] = {-1, 0, 1e-30, 1e30, NAN, INFINITY, 1e308, 41, 4e9};
            const double v = odd[rng() % std::size(odd)];
            switch (rng() % 8) {
                case 0:
                    rec.level = static_cast<int>(std::isfinite(v) ? std::fmod(v, 1e9) : 0);
                    break;
                case 1:
                    rec.time.clock.scale = static_cast<float>(v);
                    break;
                case 2:
                    rec.time.clock.physicsStep = static_cast<float>(v);
                    break;
                case 3:
                    rec.time.physicsAccumulator = v;
                    break;
                case 4:
                    rec.draws = static_cast<std::uint64_t>(rng());
                    break;
                case 5:
                    rec.aim.fieldOfView = static_cast<float>(v);
                    break;
                case 6:
                    rec.frames = static_cast<std::uint32_t>(rng() % 1000);
                    break;
                default:
                    rec.result.longestHit = static_cast<float>(v);
                    break;
            }
        }
        if (rec.result.frames != rec.frames && rng() % 2) rec.result.frames = rec.frames;
        bytes = game::encode(rec);
    } else {
        for (int i = 0, n = 1 + static_cast<int>(rng() % 3); i < n; ++i) mutateBinary(bytes, rng);
        // Sealed again now and then, so that a change gets past the check sum.
        if (rng() % 2 && bytes.size() > 4) {
            const std::uint32_t sum = game::checksum(std::span(bytes).first(bytes.size() - 4));
            for (int i = 0; i < 4; ++i)
                bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(sum >> (8 * i));
        }
    }
    return std::string(bytes.begin(), bytes.end());
}

// --- Running one input ---

class Runner {
  public:
    explicit Runner(fs::path work) : work_(std::move(work)) {
        app::registerAllTypes();
        engine::Settings::load(kShipped / "settings.json");
        engine::Log::setEcho(true);  // the log goes to stdout, which run() points elsewhere
        engine::Log::addSink([this](engine::LogLevel level, const std::string&) {
            if (level == engine::LogLevel::Error) ++errorsThisRun_;
        });
        loadSeeds();
    }

    const std::vector<Seed>& seeds() const { return seeds_; }
    const Dictionary& dictionary() const { return dictionary_; }

    // Loads and plays one input; true when something loaded and played.
    bool run(const Seed& seed, const std::string& text) {
        errorsThisRun_ = 0;
        if (seed.kind == "replay") return runRecording(text);
        std::ofstream(work_ / "fuzz-input.json", std::ios::binary) << text;
        fs::remove_all(work_ / "assets");
        fs::remove_all(work_ / "data");
        std::string scene;
        if (seed.kind == "settings") {
            engine::Settings::loadText("settings.json", text);
            scene = "GamePlay";
        } else {
            write(folderOf(seed.kind) + "/" + seed.name + ".json", text);
            scene = sceneFor(seed);
        }
        const bool played = inGame([&](engine::Game& game) {
            if (!game.loadSceneNow(scene)) return false;
            for (int i = 0; i < kFrames && !game.hasQuit(); ++i) game.runFrame();
            return true;
        });
        engine::AssetKind::clearAllCaches();
        if (seed.kind == "settings") engine::Settings::load(kShipped / "settings.json");
        return played;
    }

    int errorsThisRun() const { return errorsThisRun_; }

  private:
    // A game of its own each time, started as the app starts one, so nothing carries over; `play`
    // says whether what was loaded played.
    template <class Play>
    bool inGame(Play&& play) {
        game::GameConstants::setDefaults();
        engine::AssetKind::setOverlay(work_ / "assets");
        engine::AssetKind::clearAllCaches();
        engine::GameOptions go;
        go.dataDir = work_ / "data";
        go.openFiles = app::openGameFiles;
        engine::Game game(go);
        app::AppOptions options;
        options.headless = true;
        return app::addSubsystems(game, options) && play(game);
    }

    // A recording that reads is played back in a game of its own for a few frames.
    bool runRecording(const std::string& text) {
        const fs::path file = work_ / "fuzz-input.replay";
        std::ofstream(file, std::ios::binary) << text;
        fs::remove_all(work_ / "assets");
        fs::remove_all(work_ / "data");
        game::Recording rec;
        std::string error;
        if (!game::readRecording(file, rec, error)) return false;
        const bool played = inGame([&](engine::Game& game) {
            game::ReplayPlayer& player = *game::ReplayPlayer::of(game);
            if (!player.start(std::move(rec), error)) return false;
            for (int i = 0; i < kFrames * 5 && player.step(); ++i) {
            }
            player.stop();
            return true;
        });
        engine::AssetKind::clearAllCaches();
        return played;
    }

    void write(const std::string& relative, const std::string& text) {
        fs::path p = work_ / "assets" / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    // A scene that reads the input: the scene itself, or a scene holding the template, the
    // template or scene that plays the animation, or a figure run by the animator (or by the
    // animator that plays the animation).
    std::string sceneFor(const Seed& seed) {
        if (seed.kind == "scene") return seed.name;
        json holder = {{"name", "Fuzz"}};
        if (seed.kind == "template" || seed.kind == "level") {
            holder = {{"template", seed.kind == "level" ? "levels/" + seed.name : seed.name}};
        } else if (seed.kind == "animator") {
            holder["components"] = json::array({{{"type", "Animator"}, {"controller", seed.name}}});
        } else {
            holder["components"] =
                json::array({{{"type", "ClipPlayer"}, {"clips", json::array({seed.name})}}});
            const std::string quoted = "\"" + seed.name + "\"";
            for (const Seed& s : seeds_) {
                if (s.kind == "animation" || s.kind == "settings" || s.text.find(quoted) == std::string::npos)
                    continue;
                if (s.kind == "scene") return s.name;
                if (s.kind == "template") holder = {{"template", s.name}};
                if (s.kind == "animator")
                    holder["components"] = json::array({{{"type", "Animator"}, {"controller", s.name}}});
                break;
            }
        }
        write("scenes/FuzzHolder.json", json({{"objects", json::array({holder})}}).dump());
        return "FuzzHolder";
    }

    void loadSeeds() {
        for (const char* kind : kKinds) {
            if (std::string(kind) == "replay") continue;
            if (std::string(kind) == "settings") {
                seeds_.push_back({kind, "settings", readText(kShipped / "settings.json")});
                continue;
            }
            std::set<fs::path> files;
            for (const auto& e : fs::directory_iterator(kShipped / folderOf(kind)))
                if (e.path().extension() == ".json") files.insert(e.path());
            for (const fs::path& f : files) seeds_.push_back({kind, f.stem().string(), readText(f)});
        }
        seeds_.push_back({"replay", "attempt", sampleRecording()});
        for (const Seed& s : seeds_)
            if (s.kind != "replay") collect(json::parse(s.text), dictionary_);
        for (const engine::TypeInfo* t : engine::Registry::instance().componentTypes()) {
            dictionary_.strings.push_back(t->name());
            for (const engine::FieldInfo& f : t->fields()) dictionary_.strings.push_back(f.name);
        }
    }

    fs::path work_;
    std::vector<Seed> seeds_;
    Dictionary dictionary_;
    int errorsThisRun_ = 0;
};

int usage() {
    std::fprintf(stderr,
                 "usage: fuzz_files [--runs N] [--seed S] [--first I] [--kind KIND] [--verbose]\n"
                 "       fuzz_files --replay KIND FILE\n"
                 "KIND: scene, template, level, animation, animator, settings or replay\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 1000, first = 0;
    unsigned long long seedValue = 1;
    std::string kind, replayKind, replayFile;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if ((a == "--runs" || a == "--seed" || a == "--first" || a == "--kind") && !(v = next()))
            return usage();
        if (a == "--runs")
            runs = std::atol(v);
        else if (a == "--seed")
            seedValue = std::strtoull(v, nullptr, 10);
        else if (a == "--first")
            first = std::atol(v);
        else if (a == "--kind")
            kind = v;
        else if (a == "--verbose")
            verbose = true;
        else if (a == "--replay" && i + 2 < argc) {
            replayKind = argv[++i];
            replayFile = argv[++i];
        } else
            return usage();
    }

    // Our lines keep the real stdout; the game's log lines (thousands) go nowhere. Sanitizer
    // reports go to stderr as always.
    out = fdopen(dup(STDOUT_FILENO), "w");
    if (!verbose) std::freopen("/dev/null", "w", stdout);

    const fs::path work = fs::temp_directory_path() / ("sniper-fuzz-" + std::to_string(getpid()));
    fs::create_directories(work);
    std::fprintf(out, "work folder: %s\n", work.c_str());
    Runner runner(work);

    if (!replayKind.empty()) {
        Seed seed{replayKind, "", ""};
        for (const Seed& s : runner.seeds())
            if (s.kind == replayKind && seed.name.empty()) seed.name = s.name;
        if (seed.name.empty()) return usage();
        // A replayed input takes the place of the kind's first file unless named after another.
        for (const Seed& s : runner.seeds())
            if (s.kind == replayKind && fs::path(replayFile).stem() == s.name) seed.name = s.name;
        bool played = runner.run(seed, readText(replayFile));
        std::fprintf(out, "%s: %s, %d errors reported\n", replayFile.c_str(),
                     played ? "played" : "not loaded", runner.errorsThisRun());
        fs::remove_all(work);
        return 0;
    }

    // Each kind as often as the others, whatever its number of files.
    std::map<std::string, std::vector<const Seed*>> pools;
    for (const Seed& s : runner.seeds())
        if (kind.empty() || s.kind == kind) pools[s.kind].push_back(&s);
    if (pools.empty()) return usage();
    std::vector<const std::vector<const Seed*>*> kinds;
    for (const auto& [k, p] : pools) kinds.push_back(&p);

    std::map<std::string, std::pair<long, long>> tally;  // kind: runs, runs that played
    for (long i = first; i < first + runs; ++i) {
        std::mt19937_64 rng(seedValue * 1000003ull + static_cast<unsigned long long>(i));
        const std::vector<const Seed*>& pool = *kinds[rng() % kinds.size()];
        const Seed& seed = *pool[rng() % pool.size()];
        const bool played =
            runner.run(seed, seed.kind == "replay" ? mutateRecording(seed.text, rng)
                                                   : mutate(seed.text, rng, runner.dictionary()));
        auto& [count, plays] = tally[seed.kind];
        ++count;
        plays += played;
        if ((i - first + 1) % 100 == 0) std::fprintf(out, "%ld runs\n", i - first + 1), std::fflush(out);
    }
    for (const auto& [k, t] : tally)
        std::fprintf(out, "%-10s %6ld runs, %6ld loaded and played, %6ld refused with an error\n", k.c_str(),
                     t.first, t.second, t.first - t.second);
    long played = 0;
    for (const auto& [k, t] : tally) played += t.second;
    // Every input refused means the fuzzer no longer reaches the game (its set-up is out of date).
    if (runs >= 20 && played == 0) {
        std::fprintf(out, "nothing loaded at all: the fuzzer's game set-up no longer works\n");
        return 1;
    }
    std::fprintf(out, "seed %llu, runs %ld to %ld: no crash\n", seedValue, first, first + runs - 1);
    fs::remove_all(work);
    return 0;
}
