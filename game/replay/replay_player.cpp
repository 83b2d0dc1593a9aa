/*
 * Plays a recording back in the running game and judges whether it came out the same. start()
 * saves and replaces the game's state and loads the gameplay scene, during which sceneStarting()
 * restores the random numbers and the clock. Each step() reads one frame into frame_, which the
 * input callback and beginFrame() draw on, and runs the game for it, until decide() gives the
 * outcome. stop() hands the game back to the player.
 */
#include "game/replay/replay_player.h"

#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/ballistics/as_action_camera.h"
#include "game/ballistics/as_bullet.h"
#include "game/replay/attempt_recorder.h"
#include "game/shooting/fps_controller.h"
#include "game/state/options.h"
#include "game/state/playback.h"
#include "game/state/scene_names.h"

namespace game {

using namespace engine;

// Empty when all fields agree, which decide() takes as a match. Values are compared as the text
// the message shows, as in: stars 2 (recorded 3). A new field of AttemptResult needs a line here,
// or a difference in it goes unseen.
std::string resultDifference(const AttemptResult& rec, const AttemptResult& got) {
    std::string out;
    auto add = [&](const std::string& what, const std::string& had, const std::string& has) {
        if (had == has) return;
        out += (out.empty() ? "" : ", ") + what + " " + has + " (recorded " + had + ")";
    };
    auto num = [](auto v) { return std::to_string(v); };
    add("ended", rec.completed ? "completed" : "failed", got.completed ? "completed" : "failed");
    add("stars", num(rec.stars), num(got.stars));
    add("score", num(rec.score), num(got.score));
    add("bullets left", num(rec.bulletsLeft), num(got.bulletsLeft));
    add("bullets", num(rec.bullets), num(got.bullets));
    add("in frame", num(rec.frames), num(got.frames));
    add("by", "\"" + rec.ended + "\"", "\"" + got.ended + "\"");
    add("shots", num(rec.shots), num(got.shots));
    add("hits", num(rec.hits), num(got.hits));
    add("head shots", num(rec.headShots), num(got.headShots));
    add("innocents", num(rec.innocents), num(got.innocents));
    add("longest hit", num(rec.longestHit), num(got.longestHit));
    add("last shot in frame", num(rec.lastShotFrame), num(got.lastShotFrame));
    return out;
}

ReplayPlayer::ReplayPlayer(Game& game) : game_(game) {}

ReplayPlayer::~ReplayPlayer() {
    if (playing_) stop();
}

ReplayPlayer* ReplayPlayer::of(Game& game) {
    return game.subsystem<ReplayPlayer>();
}

bool ReplayPlayer::start(Recording recording, std::string& error) {
    if (!game_.hasFiles()) {
        error = "the game was made without its files";
        return false;
    }
    PreferenceStore& prefs = game_.prefs();
    if (playing_) {
        // Again from the start: the scratch preferences as they were then.
        prefs.endScratch();
    } else {
        // Saved only when coming from normal play: on a restart this would pick up the replay's
        // own level and rifle, and stop() would restore those.
        savedConstants_ = GameConstants::snapshot();
        Playback::active = true;
        if (AttemptRecorder* r = AttemptRecorder::of(game_)) r->setReplaying(true);
        if (UiSystem* ui = game_.subsystem<UiSystem>()) ui->setPointersBlocked(true);
        Input::of(game_).setPlayback([this](InputFrame& out) { out = frame_.input; });
    }
    recording_ = std::move(recording);
    prefs.beginScratch();
    Options::of(game_).playWithAim(&recording_.aim);
    GameConstants::activeLevel = recording_.level;
    GameConstants::activeCharacter = recording_.rifle;
    // Built after the move above, because the reader is given a view of the bytes and they must be
    // those of recording_.
    reader_.emplace(recording_.frameBytes, recording_.frames);
    frame_ = {};
    played_ = 0;
    outcome_ = Outcome::Playing;
    replayed_ = {};
    difference_.clear();
    // Set before the load, so that stop() on the failure path below puts everything back instead
    // of returning at once.
    playing_ = true;

    // Marks the scene start caused by this load as the one that restores the seed and the clock;
    // sceneStarting() takes a later one as leaving the level.
    arming_ = true;
    LogCapture problems;
    const bool loaded = game_.loadSceneNow(SceneNames::GamePlay);
    arming_ = false;
    if (!loaded) {
        error = problems.lines().empty() ? "the gameplay scene cannot be loaded" : problems.lines().front();
        stop();
        return false;
    }
    return true;
}

void ReplayPlayer::sceneStarting(Scene&) {
    if (arming_) {
        // Where the level started: the random numbers and the clock as they stood.
        game_.random().restore(recording_.seed, recording_.draws);
        game_.setTimeState(recording_.time);
        inFrames_ = true;
    } else if (playing_ && inFrames_) {
        // A scene load in the middle of the replay: the level it replays has gone.
        inFrames_ = false;
    }
}

bool ReplayPlayer::step() {
    if (!playing_ || outcome_ != Outcome::Playing) return false;
    if (!inFrames_ || !reader_->next(frame_)) {
        decide();
        return false;
    }
    for (const ReplayAction& a : frame_.actions)
        if (a.phase == ReplayAction::Phase::BeforeFrame) apply(game_, a);
    game_.runFrame(frame_.step);
    ++played_;
    const AttemptRecorder* r = AttemptRecorder::of(game_);
    // Judged in the same step as the last frame: with 500 frames recorded, the 500th call decides.
    // sceneStarting() may have cleared inFrames_ during the run.
    if (played_ >= recording_.frames || !inFrames_ || (r && r->ended())) decide();
    return outcome_ == Outcome::Playing;
}

void ReplayPlayer::beginFrame(Game&) {
    if (!playing_) return;
    for (const ReplayAction& a : frame_.actions)
        if (a.phase == ReplayAction::Phase::WithEvents) apply(game_, a);
}

// Runs the game on without a recorded frame. The lists are emptied first, or the last frame's
// actions would be done again and its keys and buttons would stay down.
void ReplayPlayer::idle(double seconds) {
    frame_.actions.clear();
    frame_.input.virtuals.clear();
    frame_.input.keys.fill(0);
    frame_.input.mouseButtons.fill(0);
    game_.runFrame(seconds);
}

void ReplayPlayer::decide() {
    if (outcome_ != Outcome::Playing) return;
    const AttemptRecorder* r = AttemptRecorder::of(game_);
    // Leaving the level and not ending it are ruled out before the results are compared, so that
    // the reason names the cause and not a list of differing numbers.
    if (!r || !inFrames_ || !r->following()) {
        outcome_ = Outcome::Differed;
        difference_ = "the level was left before it ended";
        return;
    }
    replayed_ = r->result();
    if (!r->ended()) {
        outcome_ = Outcome::Differed;
        difference_ =
            "the level had not ended after the recording's " + std::to_string(recording_.frames) + " frames";
        return;
    }
    difference_ = resultDifference(recording_.result, replayed_);
    outcome_ = difference_.empty() ? Outcome::Matched : Outcome::Differed;
}

// True once no bullet is left, the action camera is out of action, the player's camera is on again
// and time runs at more than 0.99 of its normal speed. A missing camera or rig does not hold it
// up.
bool ReplayPlayer::shotSettled() const {
    Scene& scene = game_.scene();
    if (scene.findObjectOfType<AS_Bullet>()) return false;
    if (const AS_ActionCamera* cam = scene.findObjectOfType<AS_ActionCamera>(); cam && cam->InAction)
        return false;
    const FPSController* view = scene.findObjectOfType<FPSController>();
    const Camera* eye = view ? view->FPSCamera.get() : nullptr;
    return (!eye || eye->isActiveAndEnabled()) && game_.clock().scale() > 0.99f;
}

// Does nothing when no replay is on, so calling it twice does no harm; a failed start() and the
// destructor come through here too.
void ReplayPlayer::stop() {
    if (!playing_) return;
    playing_ = false;
    inFrames_ = false;
    Input::of(game_).setPlayback({});
    if (UiSystem* ui = game_.subsystem<UiSystem>()) ui->setPointersBlocked(false);
    if (AttemptRecorder* r = AttemptRecorder::of(game_)) r->setReplaying(false);
    Playback::active = false;
    Options::of(game_).playWithAim(nullptr);
    game_.prefs().endScratch();
    GameConstants::restore(savedConstants_);
}

}  // namespace game
