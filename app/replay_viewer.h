#pragma once
// Watching recordings: `sniper --replay FILE` and the result panel's "Watch replay" and "Final
// shot". The viewer plays a recording back through the game's ReplayPlayer (see
// game/replay/replay_player.h), in the game's window at the pace it was played, the player's view
// and the bullet camera as they happened:
//   Space pauses and resumes; while paused the right arrow steps one frame on and the left arrow
//   one back; the up and down arrows play faster and slower (a quarter to eight times); Escape
//   leaves, the rest of the attempt then running unseen to its end.
// A band at the top says what is playing and the keys. Without a window (--headless) the
// frames run as fast as they can; offscreen they are drawn, and pictures saved when asked.

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "engine/render/draw_list_2d.h"
#include "game/replay/recording.h"
#include "game/replay/replay_player.h"

namespace engine {
class Game;
}

namespace app {

class ReplayViewer {
  public:
    struct Options {
        // Paced to the recording, with the keys above; otherwise as fast as frames run.
        bool interactive = false;
        // Pictures here: start.png, shot-N.png at each trigger pull, shot-N-camera-K.png while
        // the bullet camera follows it, end.png.
        std::filesystem::path pictures;
    };

    ReplayViewer(engine::Game& game, Options options,
                 const volatile std::sig_atomic_t* interrupted = nullptr);
    ~ReplayViewer();
    ReplayViewer(const ReplayViewer&) = delete;
    ReplayViewer& operator=(const ReplayViewer&) = delete;

    // Plays `part` of `recording` to its end. Nothing (with `error`) when it cannot start; false
    // when the game is to quit (its window closed, or interrupted) before the end.
    std::optional<bool> play(const game::Recording& recording, game::ReplayPart part, std::string& error);
    // In a window: holds the last frame with the outcome in the band until Escape, Enter or the
    // window's close; false for the close.
    bool holdEnd();
    // Picture files that could not be written.
    const std::vector<std::string>& pictureErrors() const { return pictureErrors_; }

  private:
    struct Keys;
    bool stopped() const;
    void present();
    void runAhead(std::uint32_t toFrame);
    bool restartAt(std::uint32_t frame);
    void picture(const std::string& name);
    void paint(engine::DrawList2D& out);

    engine::Game& game_;
    Options options_;
    const volatile std::sig_atomic_t* interrupted_;
    std::unique_ptr<Keys> keys_;
    int painter_ = 0;
    std::optional<engine::DrawList2D> shown_;  // the last frame's 2D picture, for held frames
    const game::Recording* recording_ = nullptr;
    double totalSeconds_ = 0;
    double playedSeconds_ = 0;
    double speed_ = 1;
    bool paused_ = false;
    bool holding_ = false;
    game::ReplayPart part_ = game::ReplayPart::Whole;
    std::vector<std::string> pictureErrors_;
};

// `sniper --replay FILE...`: plays each file and prints how it came out; in a window each is held
// at its end until Escape. Exit status 0 when every recording came out as recorded, 1 when one
// did not, 2 when one cannot be read (another build's, damaged) or a picture cannot be written.
int runReplays(engine::Game& game, const AppOptions& options, const volatile std::sig_atomic_t* interrupted);

}  // namespace app
