/*
 * Reads a level list, has the bot play each level in one shared Game, and reports on the run.
 * runAutoplay loops over the levels and hands each to playLevel, which arms the global level
 * state, reseeds, loads the scene and alternates game frames with the bot's turns. A callback
 * between the two runs the console, watches for interrupts and draws progress; returning false
 * stops the level. Finished results collect in one vector, from which the summary, the JSON report
 * and the exit status are made. Picture and recording errors are gathered on the way and reported
 * at the end.
 */
#include "app/autoplay.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/autoplay_player.h"
#include "app/console.h"
#include "engine/assets/json_file.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/renderer.h"
#include "game/replay/attempt_recorder.h"
#include "game/state/game_constants.h"

namespace app {
namespace {

// How often the progress bar is redrawn, in frames.
constexpr long long kProgressEvery = 30;
constexpr size_t kProgressWidth = 30;

// The whole text must be used up: for "7x" from_chars stops at the x, so the end pointer differs
// and the item is refused. Signs such as "+7" and leading spaces fail too, since from_chars takes
// neither. `level` may be overwritten even when the answer is false.
bool readLevel(std::string_view text, int& level, std::string& why) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (text.empty() || ec != std::errc{} || p != text.data() + text.size()) {
        why = "\"" + std::string(text) + "\" is not a level number";
        return false;
    }
    if (!game::GameConstants::isTabledLevel(level)) {
        why = "level " + std::string(text) + " is not one of 1 to " +
              std::to_string(game::GameConstants::kLevelCount);
        return false;
    }
    return true;
}

// Stars count only on a completed level, whatever r.stars holds, so the summary and the report
// agree on what was reached.
int reachedStars(const AutoplayResult& r) {
    return r.completed ? r.stars : 0;
}

std::string oneDecimal(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", x);
    return buf;
}

std::string levelLine(const AutoplayResult& r) {
    char buf[256];
    if (!r.played) {
        std::snprintf(buf, sizeof buf, "level %2d  not played: %s", r.level, r.ended.c_str());
        return buf;
    }
    // "1 star ", "2 stars" and "failed " are all seven characters long, which keeps the columns
    // after them in line.
    std::string stars =
        r.completed ? std::to_string(r.stars) + (r.stars == 1 ? " star " : " stars") : "failed ";
    std::string thresholds = std::to_string(r.thresholds[0]) + "/" + std::to_string(r.thresholds[1]) + "/" +
                             std::to_string(r.thresholds[2]);
    std::string bullets = std::to_string(r.shots.size()) + " of " + std::to_string(r.bullets);
    // snprintf cuts the line at 255 characters, so a long cause is shortened rather than running
    // past the buffer.
    std::snprintf(buf, sizeof buf, "level %2d  %s  score %3d of %-9s  bullets %-8s  %6s s  %s", r.level,
                  stars.c_str(), r.score, thresholds.c_str(), bullets.c_str(),
                  oneDecimal(r.gameSeconds).c_str(), r.ended.c_str());
    return buf;
}

// Each result falls in exactly one of notPlayed, failed or a byStars slot, so these add up to
// levels. `reached` cuts across them.
struct RunSummary {
    int levels = 0, byStars[4] = {0, 0, 0, 0}, failed = 0, notPlayed = 0, reached = 0, bullets = 0;
    double gameSeconds = 0;
};

// With 2 stars asked, results of 3 stars, 1 star and a failure give byStars[3] = 1, byStars[1] =
// 1, failed = 1 and reached = 1.
RunSummary summariseRun(const std::vector<AutoplayResult>& results, int starsAsked) {
    RunSummary s;
    for (const AutoplayResult& r : results) {
        ++s.levels;
        if (!r.played)
            ++s.notPlayed;
        else if (!r.completed)
            ++s.failed;
        else
            ++s.byStars[std::clamp(r.stars, 0, 3)];
        s.reached += reachedStars(r) >= starsAsked;
        s.bullets += static_cast<int>(r.shots.size());
        s.gameSeconds += r.gameSeconds;
    }
    return s;
}

std::string summaryLine(const RunSummary& s, int starsAsked, double wallSeconds) {
    std::string text = std::to_string(s.levels) + (s.levels == 1 ? " level: " : " levels: ") +
                       std::to_string(s.byStars[3]) + " with 3 stars, " + std::to_string(s.byStars[2]) +
                       " with 2, " + std::to_string(s.byStars[1]) + " with 1, " + std::to_string(s.failed) +
                       " failed";
    if (s.notPlayed) text += ", " + std::to_string(s.notPlayed) + " not played";
    text += "; " + std::to_string(s.reached) + " of " + std::to_string(s.levels) + " reached " +
            std::to_string(starsAsked) + (starsAsked == 1 ? " star" : " stars") + "; " +
            std::to_string(s.bullets) + " bullets, " + oneDecimal(s.gameSeconds) + " s of game time, " +
            oneDecimal(wallSeconds) + " s of wall time";
    return text;
}

nlohmann::json reportJson(const std::vector<AutoplayResult>& results, const RunSummary& s, int starsAsked,
                          std::uint32_t seed, double wallSeconds) {
    nlohmann::json levels = nlohmann::json::array();
    for (const AutoplayResult& r : results) {
        nlohmann::json shots = nlohmann::json::array();
        for (const AutoplayShot& shot : r.shots)
            shots.push_back({{"target", shot.target}, {"points", shot.points}});
        // nlohmann makes an object of a braced list when each element is a pair starting with a
        // string; the three thresholds are plain numbers and become an array. "bullets" is the
        // level's allowance, "bulletsUsed" the shots fired.
        levels.push_back({{"level", r.level},
                          {"played", r.played},
                          {"completed", r.completed},
                          {"stars", reachedStars(r)},
                          {"reached", reachedStars(r) >= starsAsked},
                          {"score", r.score},
                          {"thresholds", {r.thresholds[0], r.thresholds[1], r.thresholds[2]}},
                          {"bullets", r.bullets},
                          {"bulletsUsed", r.shots.size()},
                          {"gameSeconds", r.gameSeconds},
                          {"ended", r.ended},
                          {"shots", shots}});
    }
    return {{"seed", seed},
            {"starsAsked", starsAsked},
            {"levels", levels},
            {"summary",
             {{"levels", s.levels},
              {"threeStars", s.byStars[3]},
              {"twoStars", s.byStars[2]},
              {"oneStar", s.byStars[1]},
              {"failed", s.failed},
              {"notPlayed", s.notPlayed},
              {"reached", s.reached},
              {"bulletsUsed", s.bullets},
              {"gameSeconds", s.gameSeconds},
              {"wallSeconds", wallSeconds}}}};
}

// The bar redrawn in place on a terminal: levels done, and where the bot is in this one.
class ProgressBar {
  public:
    // When output goes to a file or pipe no bar is drawn, and print writes plain lines without
    // escape codes.
    ProgressBar() : on_(::isatty(STDOUT_FILENO) == 1) {}
    void show(size_t done, size_t total, int level, size_t shots) {
        if (!on_) return;
        // Multiplying before dividing keeps the fraction: 3 of 8 levels gives 90 / 8 = 11 marks,
        // where 3 / 8 alone would be 0. `done` must not exceed `total`, or the count of dots below
        // would wrap around.
        size_t filled = total ? kProgressWidth * done / total : 0;
        std::string bar = "[" + std::string(filled, '#') + std::string(kProgressWidth - filled, '.') + "] " +
                          std::to_string(done) + "/" + std::to_string(total) + "  level " +
                          std::to_string(level) + ", shot " + std::to_string(shots);
        if (bar == shown_) return;
        shown_ = bar;
        // Back to the line's start and clear to its end, so a shorter bar leaves nothing of a
        // longer one behind.
        std::printf("\r\033[K%s", bar.c_str());
        std::fflush(stdout);
    }
    // Prints a line of its own, the bar cleared first.
    void print(const std::string& text) {
        std::printf("%s%s\n", on_ ? "\r\033[K" : "", text.c_str());
        std::fflush(stdout);
        // The bar is gone from the screen, so forgetting its text lets an identical one be drawn
        // again.
        shown_.clear();
    }

  private:
    bool on_;
    std::string shown_;
};

const char* pictureName(AutoplayPlayer::Picture p) {
    switch (p) {
        case AutoplayPlayer::Picture::FiringPoint:
            return "firing-point";
        case AutoplayPlayer::Picture::Scope:
            return "scope";
        case AutoplayPlayer::Picture::Blast:
            return "blast";
    }
    return "picture";
}

}  // namespace

// "1-3,9" is cut at the comma: "1-3" adds 1, 2 and 3, then "9", having no dash, is a range from 9
// to 9. On failure `levels` may hold the items read so far, so use it only when the answer is
// true.
bool parseLevelList(std::string_view text, std::vector<int>& levels, std::string& why) {
    levels.clear();
    if (text.empty()) {
        why = "expected levels as 1-40, 7 or 3,9,12, got nothing";
        return false;
    }
    size_t at = 0;
    while (true) {
        size_t comma = text.find(',', at);
        std::string_view item =
            text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
        // Catches "3,,9" and also "3,": after a trailing comma `at` equals the length, where
        // substr still gives an empty item.
        if (item.empty()) {
            why = "an empty item in \"" + std::string(text) + "\"";
            return false;
        }
        int first = 0, last = 0;
        // The search starts at the second character, so a leading minus stays part of the number
        // instead of splitting the item. With no dash, substr(0, npos) below is the whole item.
        size_t dash = item.find('-', 1);
        if (!readLevel(item.substr(0, dash), first, why)) return false;
        last = first;
        if (dash != std::string_view::npos) {
            if (!readLevel(item.substr(dash + 1), last, why)) return false;
            if (last < first) {
                why = std::string(item) + " runs backwards";
                return false;
            }
        }
        for (int level = first; level <= last; ++level) {
            if (std::find(levels.begin(), levels.end(), level) != levels.end()) {
                why = "level " + std::to_string(level) + " is listed twice";
                return false;
            }
            levels.push_back(level);
        }
        if (comma == std::string_view::npos) return true;
        at = comma + 1;
    }
}

// `result` is written only for Ended and `error` only for NoScene; a stopped level leaves both as
// they were.
LevelOutcome playLevel(engine::Game& game, int level, const LevelPlay& how, AutoplayResult& result,
                       std::string& error) {
    // Armed as level selection arms it: the level, the rifle last chosen, then the scene.
    game::GameConstants::activeLevel = level;
    // The stored choice counts from 0 and activeCharacter from 1, so with nothing stored the rifle
    // is number 1.
    game::GameConstants::activeCharacter = game.prefs().getInt(game::GameConstants::lastActiveGun, 0) + 1;
    // Each level is played from the run's seed, so its result does not hang on the levels played
    // before it (the bullet camera's random style changes how far a slowed bullet flies per pass).
    game.random().setSeed(game.options().seed);
    // Must exist before the load, since the first line it captures becomes the reason given for a
    // failure.
    engine::LogCapture problems;
    if (!game.loadSceneNow("GamePlay")) {
        error = problems.lines().empty() ? "the file has errors" : problems.lines().front();
        return LevelOutcome::NoScene;
    }
    // Made after the load because it notes the clock as its starting point. On an early return its
    // destructor lets go of the breath button if the bot still holds it.
    AutoplayPlayer player(game, level);
    if (how.picture) player.onPicture(how.picture);
    using Steady = std::chrono::steady_clock;
    const auto seconds = [](Steady::time_point from, Steady::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    while (!player.finished()) {
        const Steady::time_point frameStart = Steady::now();
        game.runFrame();
        const Steady::time_point frameEnd = Steady::now();
        // Quit is tested first, so the callback does not run on a game that has quit.
        if (game.hasQuit() || (how.eachFrame && !how.eachFrame(player))) return LevelOutcome::Stopped;
        // A fresh reading leaves the callback's time out of both costs.
        const Steady::time_point lookStart = Steady::now();
        player.update();
        if (how.cost) {
            how.cost->frameSeconds += seconds(frameStart, frameEnd);
            how.cost->botSeconds += seconds(lookStart, Steady::now());
        }
    }
    result = player.result();
    return LevelOutcome::Ended;
}

int runAutoplay(engine::Game& game, Console& console, const AutoplayOptions& options,
                const volatile std::sig_atomic_t* interrupted) {
    const auto wallStart = std::chrono::steady_clock::now();
    engine::Renderer* renderer = engine::Renderer::of(game);
    bool pictures = !options.screenshots.empty();
    // Output directories are made before any level is played, so a bad path fails at once and not
    // after a long run.
    if (pictures) {
        std::error_code ec;
        std::filesystem::create_directories(options.screenshots, ec);
        if (ec) {
            std::fprintf(stderr, "sniper: --screenshots %s: %s\n", options.screenshots.c_str(),
                         ec.message().c_str());
            return 2;
        }
    }
    // Shared with the screenshot callbacks, which hold their own reference, so the list stays
    // alive however late one of them runs.
    auto pictureErrors = std::make_shared<std::vector<std::string>>();
    game::AttemptRecorder* recorder = game::AttemptRecorder::of(game);
    if (!options.replays.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.replays, ec);
        // Past this check a run with a replay directory has a recorder, which the test after each
        // level relies on when it dereferences it.
        if (ec || !recorder) {
            std::fprintf(stderr, "sniper: --autoplay-replays %s: %s\n", options.replays.c_str(),
                         ec ? ec.message().c_str() : "this game records nothing");
            return 2;
        }
        recorder->writeLevelsTo(options.replays);
    }
    std::vector<std::string> replayErrors;

    ProgressBar progress;
    std::vector<AutoplayResult> results;
    bool stopped = false;
    int scriptStatus = 0;
    console.update();
    for (size_t i = 0; i < options.levels.size() && !stopped; ++i) {
        const int level = options.levels[i];
        LevelPlay how;
        if (pictures && renderer)
            how.picture = [&, level](AutoplayPlayer::Picture p) {
                char name[64];
                // Level 7 seen through the scope becomes level-07-scope.png.
                std::snprintf(name, sizeof name, "level-%02d-%s.png", level, pictureName(p));
                renderer->requestScreenshot(options.screenshots / name,
                                            [pictureErrors](const std::string& error) {
                                                if (!error.empty()) pictureErrors->push_back(error);
                                            });
            };
        how.eachFrame = [&](const AutoplayPlayer& player) {
            console.update();
            scriptStatus = console.status();
            // A failed script and an interrupt both stop the level; scriptStatus tells them apart
            // afterwards.
            if (scriptStatus != 0 || (interrupted && *interrupted)) return false;
            if (game.clock().frameCount() % kProgressEvery == 0)
                progress.show(i, options.levels.size(), level, player.shotsFired());
            return true;
        };
        AutoplayResult result;
        std::string error;
        LevelOutcome outcome = playLevel(game, level, how, result, error);
        if (outcome == LevelOutcome::NoScene) {
            std::fprintf(stderr, "sniper: cannot load the gameplay scene: %s\n", error.c_str());
            return 2;
        }
        // Tested before Stopped, because a failing script also ends the level that way and its own
        // status must be the exit status.
        if (scriptStatus != 0) return scriptStatus;
        if (outcome == LevelOutcome::Stopped) {
            stopped = true;
            break;
        }
        results.push_back(result);
        progress.print(levelLine(results.back()));
        // The last recording may belong to an earlier level, so its level number is compared as
        // well. Levels that were not played are not expected to have one.
        if (!options.replays.empty() && result.played &&
            (!recorder->lastRecording() || recorder->lastRecording()->level != level ||
             recorder->lastFile().empty()))
            replayErrors.push_back("level " + std::to_string(level) + ": its recording could not be written");
    }
    // Done before the error lists are read, so a picture error reported during this last frame
    // still counts.
    if (!game.hasQuit()) {
        game.quit();
        game.runFrame();  // the quit pass
    }

    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    RunSummary summary = summariseRun(results, options.stars);
    progress.print(summaryLine(summary, options.stars, wall) + (stopped ? " (stopped early)" : ""));
    // Compared with the levels asked for, not those played: stopping after 3 good levels of 5
    // gives 3 against 5, hence 1.
    int status = summary.reached == static_cast<int>(options.levels.size()) ? 0 : 1;
    if (!options.report.empty()) {
        std::string error;
        // Written for a run stopped early too, with the levels finished by then. A failed write
        // overrides a status of 0 or 1, as do the picture and recording errors below.
        if (!engine::writeFileAtomically(
                options.report,
                reportJson(results, summary, options.stars, game.options().seed, wall).dump(2) + "\n",
                error)) {
            std::fprintf(stderr, "sniper: --autoplay-report: cannot write %s\n", error.c_str());
            status = 2;
        }
    }
    for (const std::string& e : *pictureErrors) {
        std::fprintf(stderr, "sniper: --screenshots: %s\n", e.c_str());
        status = 2;
    }
    for (const std::string& e : replayErrors) {
        std::fprintf(stderr, "sniper: --autoplay-replays: %s\n", e.c_str());
        status = 2;
    }
    // 130 is the shell's convention for SIGINT, 128 + 2. An interrupt that comes after the last
    // level has ended does not change the status.
    if (stopped && interrupted && *interrupted) return 130;
    return status;
}

}  // namespace app
