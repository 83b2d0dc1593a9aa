/*
 * Follows one level attempt from scene start to level end and turns it into a recording and an
 * entry in the player's records. sceneStarting() clears the previous attempt and calls begin();
 * beginFrame() then hands each frame's input and the queued actions to the writer, and
 * levelEnded() fills in the result, saves and prunes. following_ and ended_ gate every step, while
 * recording_ and writer_ exist only when the attempt is recorded and not replayed.
 */
#include "game/replay/attempt_recorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "engine/core/game.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/play/game_play_manager.h"
#include "game/play/level_manager.h"
#include "game/play/level_outcome.h"
#include "game/replay/build_id.h"
#include "game/shooting/gun.h"
#include "game/state/game_constants.h"
#include "game/state/options.h"
#include "game/state/scene_names.h"

namespace game {

using namespace engine;

namespace {

// The names the recorder gives the player's recordings, "20270102-143012-417-level-07-best.replay":
// the time (to the millisecond, so that they sort as they were played), the level, "-best" for
// one that set the level's best score, a count when two would have the same name.
bool isPlayerRecordingName(std::string_view name) {
    // Takes n digits off the front of the name, or fails and leaves it as it was.
    auto digits = [&](size_t n) {
        if (name.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (name[i] < '0' || name[i] > '9') return false;
        name.remove_prefix(n);
        return true;
    };
    // Leaves the name untouched when the text is not there, which is what lets the optional parts
    // below be tried and skipped.
    auto literal = [&](std::string_view text) {
        if (!name.starts_with(text)) return false;
        name.remove_prefix(text.size());
        return true;
    };
    if (!(digits(8) && literal("-") && digits(6) && literal("-") && digits(3) && literal("-level-") &&
          digits(2)))
        return false;
    // The result is ignored because this part is optional.
    literal("-best");
    // A dash here must be followed by a count: "-2.replay" passes, "-.replay" does not.
    if (literal("-")) {
        size_t n = 0;
        while (n < name.size() && name[n] >= '0' && name[n] <= '9') ++n;
        if (n == 0) return false;
        name.remove_prefix(n);
    }
    return name == ".replay";
}

}  // namespace

// records_ is loaded from recordsFile_, so recordsFile_ must stay declared before it in the class.
AttemptRecorder::AttemptRecorder(Game& game)
    : game_(game),
      folder_(game.dataDir() / "replays"),
      recordsFile_(game.dataDir() / "records.json"),
      records_(PlayerRecords::load(recordsFile_)) {}

// The watcher holds a pointer to this recorder, so it is taken out before the recorder goes.
AttemptRecorder::~AttemptRecorder() {
    if (watchingButtons_)
        if (UiSystem* ui = game_.subsystem<UiSystem>()) ui->setButtonWatcher({});
}

AttemptRecorder* AttemptRecorder::of(Game& game) {
    return game.subsystem<AttemptRecorder>();
}

// The flag also changes the file names, turns pruning off and keeps the file names out of the
// records.
void AttemptRecorder::writeLevelsTo(const std::filesystem::path& folder) {
    folder_ = folder;
    levelsFolder_ = true;
}

// The action is queued under the current frame before it is applied. Outside a running recording
// it is only applied.
bool AttemptRecorder::act(const ReplayAction& action) {
    if (recording_ && !ended_) pending_.push_back({game_.clock().frameCount(), action});
    return apply(game_, action);
}

bool act(Game& game, const ReplayAction& action) {
    if (AttemptRecorder* r = AttemptRecorder::of(game)) return r->act(action);
    return apply(game, action);
}

// Called at every scene start: it installs the watcher once, and tries again at the next scene if
// there was no UI yet.
void AttemptRecorder::watchButtons() {
    if (watchingButtons_) return;
    UiSystem* ui = game_.subsystem<UiSystem>();
    if (!ui) return;
    watchingButtons_ = true;
    ui->setButtonWatcher([this](Button& button, UiSystem::ButtonEvent event) {
        if (!recording_ || ended_) return;
        using Kind = ReplayAction::Kind;
        const Kind kind = event == UiSystem::ButtonEvent::Press     ? Kind::Press
                          : event == UiSystem::ButtonEvent::Release ? Kind::Release
                                                                    : Kind::Click;
        pending_.push_back({game_.clock().frameCount(), ReplayAction::onButton(kind, button)});
    });
}

void AttemptRecorder::sceneStarting(Scene& scene) {
    watchButtons();
    if (following_ && !ended_ && !replaying_) {
        // Left before the end: no recording, but the time was played.
        records_.secondsPlayed += seconds_;
        saveRecords();
    }
    // Queued actions go too, or those from the last scene would land in the first frame of the new
    // attempt.
    following_ = ended_ = false;
    recording_.reset();
    writer_.reset();
    pending_.clear();
    lines_.reset();
    if (scene.name() == SceneNames::GamePlay && GameConstants::isTabledLevel(GameConstants::activeLevel))
        begin(scene);
}

void AttemptRecorder::begin(Scene&) {
    following_ = true;
    frames_ = 0;
    seconds_ = 0;
    result_ = {};
    lines_ = std::make_unique<LogCapture>();
    // A replayed attempt still gets its counters and log capture, which levelEnded() needs, but no
    // recording or writer.
    if (replaying_) return;

    Recording rec;
    rec.buildId = buildId();
    rec.madeAt = static_cast<std::int64_t>(std::time(nullptr));
    rec.level = GameConstants::activeLevel;
    rec.rifle = GameConstants::activeCharacter;
    // The random state and the time state are taken here, before the attempt's first frame is
    // counted.
    rec.seed = game_.random().seed();
    rec.draws = game_.random().draws();
    rec.time = game_.timeState();
    if (game_.hasFiles()) rec.aim = Options::of(game_).aim();
    recording_ = std::move(rec);
    writer_ = std::make_unique<FrameWriter>(mouseStepsOf(Input::of(game_).bindings()));
}

void AttemptRecorder::beginFrame(Game& game) {
    if (!following_ || ended_) return;
    ++frames_;
    seconds_ += game.clock().realFrameTime();
    // Without a writer the frames and seconds above are still counted, so a replay has them for
    // its result.
    if (!writer_) return;
    Input::of(game).capture(input_);
    // What was done since the last frame began: before this one (between frames), or with its
    // window events (a pointer on a button, stamped with this frame).
    const long long now = game.clock().frameCount();
    frameActions_.clear();
    // In frame 120, an action stamped 119 is marked as done before the frame and one stamped 120
    // as done with its events.
    for (Pending& p : pending_) {
        p.action.phase = p.frame >= now ? ReplayAction::Phase::WithEvents : ReplayAction::Phase::BeforeFrame;
        frameActions_.push_back(std::move(p.action));
    }
    pending_.clear();
    writer_->add(game.clock().realFrameTime(), input_, frameActions_);
}

void AttemptRecorder::shotFired() {
    if (!following_ || ended_) return;
    ++result_.shots;
    // Counted in the attempt's own frames, where the first beginFrame() makes 1, not in the
    // clock's.
    result_.lastShotFrame = frames_;
}

void AttemptRecorder::levelEnded(const GamePlayManager& supervisor) {
    if (!following_ || ended_) return;
    // Set first, so a second call returns at once and no more frames, shots or actions are added.
    ended_ = true;
    AttemptResult& r = result_;
    r.completed = GameConstants::isLevelComplete;
    r.stars = levelStars(supervisor);
    const LevelManager* lm = supervisor.lm.get();
    r.score = GameConstants::score;
    const SceneObject* gun = supervisor.mainGun.get();
    const Gun* g = gun ? gun->getComponent<Gun>() : nullptr;
    r.bulletsLeft = g ? g->Clip : 0;
    r.bullets = lm ? lm->bulletPerLevel : 0;
    r.frames = frames_;
    // lines_ is there whenever an attempt is being followed: begin() creates it and it is released
    // only below or at the next scene start.
    r.ended = levelEndCause(supervisor, *lines_);
    const ShotTally& tally = supervisor.shots();
    r.hits = tally.hits();
    r.headShots = tally.headShots();
    r.innocents = tally.innocents();
    r.longestHit = tally.longestHit();
    lines_.reset();
    // A replay stops here, with result_ filled in for comparison and nothing written.
    if (!recording_) return;

    Recording& rec = *recording_;
    rec.result = r;
    // The frames have to be taken out before the writer is dropped.
    rec.frames = writer_->frames();
    rec.frameBytes = writer_->bytes();
    writer_.reset();
    // Asked before add() enters this attempt into the records, since the file name depends on the
    // answer.
    const bool best = records_.setsBest(rec.level, r);
    std::filesystem::path file = fileFor(rec, best);
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string error;
    if (writeRecording(file, rec, error)) {
        lastFile_ = file;
        Log::info("replay saved: " + file.string());
    } else {
        lastFile_.clear();
        Log::error("cannot save the replay: " + error);
    }
    // The attempt counts even if its file could not be written; the records then get an empty file
    // name, as they do for a levels folder.
    records_.add(rec.level, r, seconds_, lastFile_.empty() || levelsFolder_ ? "" : file.filename().string());
    saveRecords();
    last_ = std::move(recording_);
    // Moving from an optional leaves it holding a value, so it is emptied explicitly for the tests
    // of recording_ elsewhere.
    recording_.reset();
    // Runs after add(), so that a new file the records now point to is spared.
    if (!levelsFolder_) pruneReplays(folder_, kKept, records_);
}

std::filesystem::path AttemptRecorder::fileFor(const Recording& rec, bool best) const {
    char level[16];
    std::snprintf(level, sizeof level, "level-%02d", rec.level);
    // The name is the same for each attempt at a level, for example level-07.replay.
    if (levelsFolder_) return folder_ / (std::string(level) + ".replay");
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    char millis[8];
    std::snprintf(millis, sizeof millis, "%03d", static_cast<int>(ms));
    std::string base = std::string(stamp) + "-" + millis + "-" + level + (best ? "-best" : "");
    std::filesystem::path file = folder_ / (base + ".replay");
    // The first file of a name has no count; the next one gets "-2", then "-3".
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder_ / (base + "-" + std::to_string(n) + ".replay");
    return file;
}

void pruneReplays(const std::filesystem::path& folder, int keep, const PlayerRecords& records) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && isPlayerRecordingName(name)) names.push_back(std::move(name));
    }
    if (names.size() <= static_cast<size_t>(keep)) return;
    // The names begin with the time, so sorting them as text puts the oldest first.
    std::sort(names.begin(), names.end());
    auto kept = [&](const std::string& name) {
        if (name.find("-best") != std::string::npos || name == records.longestHitReplay) return true;
        return std::any_of(records.best.begin(), records.best.end(),
                           [&](const PlayerRecords::Best& b) { return b.replay == name; });
    };
    // With 53 names and keep at 50, only the three oldest are considered. Those that are spared
    // are not made up for by newer ones, so more than keep files can remain.
    for (size_t i = 0; i + static_cast<size_t>(keep) < names.size(); ++i)
        if (!kept(names[i])) std::filesystem::remove(folder / names[i], ec);
}

// A failed save is only logged; the records in memory stay as they are.
void AttemptRecorder::saveRecords() {
    std::string error;
    if (!records_.save(recordsFile_, error)) Log::error("cannot save the records: " + error);
}

}  // namespace game
