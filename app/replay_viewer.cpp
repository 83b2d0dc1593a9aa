/*
 * Plays recorded attempts through the game's ReplayPlayer, stepping it frame by frame and pacing
 * it to the recording when interactive. runReplays reads each file and hands it to play, which
 * loops over key counts, player steps and picture requests; holdEnd then keeps the last frame up.
 * The renderer calls paint for each picture: it saves the frame's 2D list before adding the band,
 * and present shows that saved list again while nothing moves. paint reads the recording through a
 * pointer, so the recording must outlive any drawing done for it.
 */
#include "app/replay_viewer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/game.h"
#include "engine/core/scene.h"
#include "engine/input/event_pump.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "game/ballistics/as_action_camera.h"
#include "game/replay/attempt_recorder.h"
#include "game/replay/replay_player.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Both limits are powers of two, so doubling and halving from 1 passes exactly through 0.25, 0.5,
// 1, 2, 4 and 8, which speedText relies on.
constexpr double kSlowest = 0.25, kFastest = 8;
// A held frame is shown again this often.
constexpr auto kHeldFrame = std::chrono::milliseconds(16);
// Behind the recording's pace by more than this (a slow machine, a hitch), the pace starts
// afresh rather than racing to catch up.
constexpr double kMostBehind = 0.25;
// While the bullet camera follows a shot, a picture every so many frames, and at most so many.
constexpr std::uint32_t kCameraPictureEvery = 10;
// At one picture every 10 camera frames, these cover the first 120 frames of the camera's action
// for a shot.
constexpr int kCameraPictures = 12;

// Works in whole tenths, rounded down, so the seconds never show as 60: 75.38 gives 753 tenths,
// then 1, 15 and 3, shown as 1:15.3. Negative times show as 0:00.0.
std::string clockText(double seconds) {
    const int tenths = static_cast<int>(std::floor(std::max(0.0, seconds) * 10));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

std::string speedText(double speed) {
    if (speed >= 1) return "x" + std::to_string(static_cast<int>(speed));
    return speed == 0.5 ? "x1/2" : "x1/4";
}

// Each frame carries its own step length, so the duration takes a read through all the frames.
// play does this once and keeps the sum for the band.
double totalSeconds(const game::Recording& rec) {
    game::FrameReader reader(rec.frameBytes, rec.frames);
    game::RecordedFrame f;
    double total = 0;
    while (reader.next(f)) total += f.step;
    return total;
}

std::string resultText(const game::AttemptResult& r) {
    return std::string(r.completed ? "completed" : "failed") + ", " + std::to_string(r.stars) +
           (r.stars == 1 ? " star" : " stars") + ", score " + std::to_string(r.score) + ", " +
           std::to_string(r.bulletsLeft) + " of " + std::to_string(r.bullets) + " bullets left (" + r.ended +
           ")";
}

}  // namespace

// The viewer's keys, taken from the window before anything else sees them.
struct ReplayViewer::Keys {
    engine::EventPump* pump = nullptr;
    int handler = 0;
    // Presses counted since the last clear. The handler adds to them and the viewer's loops read
    // and reset them, so several presses between two looks are not lost.
    int pause = 0, forward = 0, back = 0, faster = 0, slower = 0, leave = 0, enter = 0;

    explicit Keys(engine::EventPump* p) : pump(p) {
        if (!pump) return;
        // The handler captures this, so a Keys must stay at one address and take its handler off
        // the pump before it goes. The viewer holds it by unique_ptr.
        handler = pump->addHandler(engine::EventPump::kConsole + 50, [this](const SDL_Event& e) {
            if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
            const bool down = e.type == SDL_KEYDOWN;
            int* count = nullptr;
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_SPACE:
                    count = &pause;
                    break;
                case SDL_SCANCODE_RIGHT:
                    count = &forward;
                    break;
                case SDL_SCANCODE_LEFT:
                    count = &back;
                    break;
                case SDL_SCANCODE_UP:
                    count = &faster;
                    break;
                case SDL_SCANCODE_DOWN:
                    count = &slower;
                    break;
                case SDL_SCANCODE_ESCAPE:
                    count = &leave;
                    break;
                case SDL_SCANCODE_RETURN:
                case SDL_SCANCODE_KP_ENTER:
                    count = &enter;
                    break;
                default:
                    return false;
            }
            // Stepping keys repeat while held; the others count once a press.
            if (down && (!e.key.repeat || count == &forward || count == &back)) ++*count;
            // Releases are taken as well as presses, so handlers further down do not get the
            // release of a key whose press they never saw.
            return true;
        });
    }
    ~Keys() {
        if (pump) pump->removeHandler(handler);
    }
    void clear() { pause = forward = back = faster = slower = leave = enter = 0; }
};

ReplayViewer::ReplayViewer(engine::Game& game, Options options, const volatile std::sig_atomic_t* interrupted)
    : game_(game), options_(std::move(options)), interrupted_(interrupted) {
    // Without an event pump the Keys object still exists, but its counts stay at zero.
    if (options_.interactive) keys_ = std::make_unique<Keys>(game_.subsystem<engine::EventPump>());
    if (engine::Renderer* r = engine::Renderer::of(game_); r && r->drawsPictures())
        painter_ = r->addPainter([this](engine::DrawList2D& out) { paint(out); });
}

ReplayViewer::~ReplayViewer() {
    // The painter captures the viewer, so it has to be removed before the viewer is gone. A
    // painter_ of 0 means none was added.
    if (engine::Renderer* r = engine::Renderer::of(game_); r && painter_) r->removePainter(painter_);
}

bool ReplayViewer::stopped() const {
    return game_.quitRequested() || (interrupted_ && *interrupted_);
}

void ReplayViewer::paint(engine::DrawList2D& out) {
    if (!recording_) return;
    // The copy is taken before the band is added. A held frame therefore gets one newly written
    // band, with the current speed and pause state, rather than one on top of another.
    if (holding_ && shown_)
        out = *shown_;
    else
        shown_ = out;
    if (!options_.interactive) return;
    engine::Renderer* r = engine::Renderer::of(game_);
    // Sizes are given for a picture 720 high and grow with it: at 1080 the scale is 1.5, a line is
    // 39, the margin 18 and the band 114 high.
    const float w = static_cast<float>(r->width()), scale = static_cast<float>(r->height()) / 720.0f;
    const float line = 26 * scale, margin = 12 * scale;
    out.addRect({0, 0, w, margin * 2 + line * 2}, engine::Color{0.04f, 0.05f, 0.07f, 0.78f});
    const game::ReplayPlayer* player = game::ReplayPlayer::of(game_);
    std::string head = std::string(part_ == game::ReplayPart::FinalShot ? "FINAL SHOT" : "REPLAY") +
                       "   level " + std::to_string(recording_->level) + "   " + clockText(playedSeconds_) +
                       " / " + clockText(totalSeconds_) + "   " + speedText(speed_) +
                       (paused_ ? "   paused" : "");
    std::string keys = "Space pause   Left / Right step (paused)   Up / Down speed   Esc leave";
    if (player && player->outcome() != game::ReplayPlayer::Outcome::Playing) {
        head = std::string(part_ == game::ReplayPart::FinalShot ? "FINAL SHOT" : "REPLAY") +
               " OVER   level " + std::to_string(recording_->level) + ": " + resultText(player->replayed());
        keys = player->outcome() == game::ReplayPlayer::Outcome::Matched
                   ? "As it was played.   Esc or Enter: leave"
                   : "NOT as it was played: " + player->difference() + "   Esc or Enter: leave";
    }
    const engine::TextStyle style{line * 0.8f, engine::TextAlign::Left, false, engine::Color{0, 0, 0, 0.6f}};
    out.addText({margin, margin, w - 2 * margin, line}, head, engine::Color{1, 0.85f, 0.3f, 1}, style);
    out.addText({margin, margin + line, w - 2 * margin, line}, keys, engine::Color{0.85f, 0.9f, 0.95f, 1},
                style);
}

void ReplayViewer::present() {
    engine::Renderer* r = engine::Renderer::of(game_);
    // The pump gets its turn even when nothing is drawn. The held loops run no player step, so
    // this call is what keeps keys and the quit request coming in.
    if (engine::EventPump* pump = game_.subsystem<engine::EventPump>()) pump->beginFrame(game_);
    if (!r || !r->drawsPictures()) return;
    // The frame as it was last drawn: drawing the overlay again would run the components' overlay
    // hooks with the frame's input a second time.
    holding_ = true;
    r->render(game_.scene());
    holding_ = false;
}

// Steps the player undrawn and muted until it has reached toFrame or cannot step further. The time
// still counts, so the clock stays right. The old volume is read first and put back at the end.
void ReplayViewer::runAhead(std::uint32_t toFrame) {
    game::ReplayPlayer* player = game::ReplayPlayer::of(game_);
    engine::Renderer* r = engine::Renderer::of(game_);
    engine::AudioSystem& audio = engine::AudioSystem::of(game_);
    const float volume = audio.masterVolume();
    audio.setMasterVolume(0);
    if (r) r->setDrawing(false);
    while (player->frame() < toFrame && player->step()) playedSeconds_ += player->lastStep();
    if (r) r->setDrawing(true);
    audio.setMasterVolume(volume);
}

// Going back means starting the recording again and replaying up to the wanted frame, so it costs
// more the later that frame is. For frame 50, 49 run unseen and the 50th is drawn.
bool ReplayViewer::restartAt(std::uint32_t frame) {
    std::string error;
    game::ReplayPlayer* player = game::ReplayPlayer::of(game_);
    if (!player->start(*recording_, error)) return false;
    playedSeconds_ = 0;
    // Unseen up to the frame before, which is drawn: drawing a frame again would run the
    // components' overlay hooks a second time.
    if (frame > 1) runAhead(frame - 1);
    if (player->step()) playedSeconds_ += player->lastStep();
    return true;
}

void ReplayViewer::picture(const std::string& name) {
    if (options_.pictures.empty()) return;
    engine::Renderer* r = engine::Renderer::of(game_);
    if (!r) return;
    // The callback may run after this method has returned, so it holds a pointer to the viewer's
    // own list; the viewer must outlive any request still waiting.
    auto errors = &pictureErrors_;
    r->requestScreenshot(options_.pictures / (name + ".png"), [errors](const std::string& error) {
        if (!error.empty()) errors->push_back(error);
    });
}

std::optional<bool> ReplayViewer::play(const game::Recording& recording, game::ReplayPart part,
                                       std::string& error) {
    game::ReplayPlayer* player = game::ReplayPlayer::of(game_);
    const game::AttemptRecorder* recorder = game::AttemptRecorder::of(game_);
    if (!player || !recorder) {
        error = "the game has no replay player";
        return std::nullopt;
    }
    if (!options_.pictures.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.pictures, ec);
        if (ec) {
            error = options_.pictures.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    recording_ = &recording;
    part_ = part;
    speed_ = 1;
    paused_ = false;
    shown_.reset();
    totalSeconds_ = totalSeconds(recording);
    playedSeconds_ = 0;
    // On failure the pointer is cleared, so paint leaves the game's picture alone.
    if (!player->start(recording, error)) {
        recording_ = nullptr;
        return std::nullopt;
    }
    const std::uint32_t lastShot = recording.result.lastShotFrame;
    // With the last shot at frame 400, 399 frames run unseen and the loop's first step shows the
    // shot itself.
    if (part == game::ReplayPart::FinalShot && lastShot > 1) runAhead(lastShot - 1);
    if (keys_) keys_->clear();
    engine::AudioSystem& audio = engine::AudioSystem::of(game_);
    bool audioWasPaused = false;

    picture(part == game::ReplayPart::FinalShot ? "final-shot" : "start");
    // Shots already fired during the unseen part are counted here, so they get no pictures, and
    // the final shot keeps its number within the whole attempt.
    int shots = recorder->result().shots;
    std::uint32_t cameraFrames = 0;
    int cameraPictures = 0;
    bool done = false;
    auto due = Clock::now();
    while (!done && player->outcome() == game::ReplayPlayer::Outcome::Playing) {
        if (stopped()) return false;
        int steps = 1;
        if (keys_) {
            Keys& k = *keys_;
            const int pause = k.pause, back = k.back, forward = k.forward;
            for (; k.faster > 0; --k.faster) speed_ = std::min(kFastest, speed_ * 2);
            for (; k.slower > 0; --k.slower) speed_ = std::max(kSlowest, speed_ / 2);
            const bool leave = k.leave > 0;
            k.clear();
            if (leave) break;
            // An even number of presses since the last look cancels out.
            if (pause % 2 == 1) {
                paused_ = !paused_;
                // Held with the picture; what was sounding goes on from where it was.
                if (paused_) audioWasPaused = audio.isPaused();
                // Resuming restores the state audio had before the pause, so sound that was
                // already paused stays so. Resetting due keeps the paused time from counting as
                // lag.
                audio.setPaused(paused_ || audioWasPaused);
                due = Clock::now();
            }
            if (paused_) {
                // Several presses are taken in one jump: 3 from frame 120 goes to 117, and going
                // back further than the start stops at frame 1. Back wins when both arrows were
                // pressed.
                if (back > 0 && player->frame() > 1) {
                    const std::uint32_t to = player->frame() > static_cast<std::uint32_t>(back)
                                                 ? player->frame() - static_cast<std::uint32_t>(back)
                                                 : 1;
                    if (!restartAt(to)) return false;
                    continue;
                }
                if (forward == 0) {
                    present();
                    std::this_thread::sleep_for(kHeldFrame);
                    continue;
                }
                steps = forward;
            }
        }
        for (int i = 0; i < steps && !done; ++i) {
            if (!player->step()) done = true;
            playedSeconds_ += player->lastStep();
            if (recorder->result().shots > shots) {
                shots = recorder->result().shots;
                cameraFrames = 0;
                cameraPictures = 0;
                picture("shot-" + std::to_string(shots));
            } else if (!options_.pictures.empty() && shots > 0 && cameraPictures < kCameraPictures) {
                const auto* cam = game_.scene().findObjectOfType<game::AS_ActionCamera>();
                // cameraFrames advances only while the camera is in action, because the test
                // before it stops the expression: the 10th such frame asks for camera-1, the 20th
                // for camera-2.
                if (cam && cam->InAction && ++cameraFrames % kCameraPictureEvery == 0)
                    picture("shot-" + std::to_string(shots) + "-camera-" + std::to_string(++cameraPictures));
            }
            if (part == game::ReplayPart::FinalShot && player->frame() > lastShot && player->shotSettled())
                done = true;
        }
        if (options_.interactive && !paused_) {
            // The deadline moves on by the recorded step divided by the speed, so a 0.02 s step at
            // x2 allows 10 ms. Adding to due, not to the present time, keeps small sleep errors
            // from piling up.
            due += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(player->lastStep() / speed_));
            const auto now = Clock::now();
            if (now - due > std::chrono::duration<double>(kMostBehind))
                due = now;
            else
                std::this_thread::sleep_until(due);
        }
    }
    // Reached with paused_ set when Escape is pressed during a pause, or when stepping by hand
    // runs into the end.
    if (paused_) audio.setPaused(audioWasPaused);
    paused_ = false;
    // The rest unseen, so that the attempt ends on its result as it did; its last frame drawn.
    if (player->outcome() == game::ReplayPlayer::Outcome::Playing) {
        // Of 500 frames, 499 run unseen; the picture is asked for before the last step, which
        // draws the frame it is to catch.
        if (recording.frames > 1) runAhead(recording.frames - 1);
        picture("end");
        if (player->step()) playedSeconds_ += player->lastStep();
    } else {
        picture("end");
        // No step is left to draw a frame for the picture just requested, so the last one is shown
        // again, now with the outcome in the band.
        present();
    }
    return !stopped();
}

bool ReplayViewer::holdEnd() {
    if (!keys_) return true;
    // Keys pressed before the end was reached must not close the held frame at once.
    keys_->clear();
    while (!stopped()) {
        if (keys_->leave > 0 || keys_->enter > 0) return true;
        keys_->clear();
        present();
        std::this_thread::sleep_for(kHeldFrame);
    }
    return false;
}

// The status keeps the worst outcome: 2 for a file or picture error, 1 for a mismatch, and
// std::max keeps a later mismatch from lowering a 2. A file that fails does not stop the ones
// after it.
int runReplays(engine::Game& game, const AppOptions& options, const volatile std::sig_atomic_t* interrupted) {
    ReplayViewer::Options vo;
    vo.interactive = !options.headless && !options.offscreen;
    vo.pictures = options.replayPictures;
    ReplayViewer viewer(game, vo, interrupted);
    game::ReplayPlayer* player = game::ReplayPlayer::of(game);
    int status = 0;
    for (const std::filesystem::path& file : options.replays) {
        game::Recording rec;
        std::string error;
        if (!game::readRecording(file, rec, error)) {
            std::fprintf(stderr, "sniper: --replay %s\n", error.c_str());
            status = 2;
            continue;
        }
        std::optional<bool> played = viewer.play(
            rec, options.finalShot ? game::ReplayPart::FinalShot : game::ReplayPart::Whole, error);
        if (!played) {
            std::fprintf(stderr, "sniper: --replay %s: %s\n", file.c_str(), error.c_str());
            status = 2;
            continue;
        }
        // player needs no null check here, as play returns a value only when the game has a
        // player.
        const bool matched = player->outcome() == game::ReplayPlayer::Outcome::Matched;
        std::printf("%s: level %d, %s, %u frames: %s\n", file.c_str(), rec.level,
                    resultText(matched ? rec.result : player->replayed()).c_str(), rec.frames,
                    matched ? "as recorded" : ("NOT as recorded: " + player->difference()).c_str());
        std::fflush(stdout);
        if (!matched) status = std::max(status, 1);
        // holdEnd is skipped when play was cut short. stop comes after it because the band reads
        // the outcome and result from the player while the frame is held.
        bool goOn = *played && viewer.holdEnd();
        player->stop();
        if (!goOn) break;
    }
    for (const std::string& e : viewer.pictureErrors()) {
        std::fprintf(stderr, "sniper: --screenshots: %s\n", e.c_str());
        status = 2;
    }
    // An interrupt shows in the status only if nothing else went wrong.
    if (interrupted && *interrupted && status == 0) status = 130;
    return status;
}

}  // namespace app
