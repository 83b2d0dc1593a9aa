#pragma once
// Plays a recording back in the game: arms its level as it was armed (level, rifle, the settings
// that change play), puts the random numbers and the clock back where they stood when the level
// started, loads the gameplay scene, and then runs its frames one by one with their recorded
// lengths, the input delivering what it delivered then and every recorded action done again at
// its moment. The level comes out as it was played; at the recording's last frame the player
// checks that it ended there and as the recording says.
//
// While it plays, the player's saved game is set aside (a scratch copy of the preferences), the
// attempt is followed but not recorded, nothing is reported to analytics and no ad is shown, and
// pointers press no button: the replay presses what the player pressed. stop() gives all of that
// back, and the shared game constants as they were before the start.
//
// Added to the game just after the event pump (before the input), so that the actions that came
// with a frame's window events are done when they were.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/subsystem.h"
#include "game/replay/recorded_frame.h"
#include "game/replay/recording.h"
#include "game/state/game_constants.h"

namespace engine {
class Game;
}

namespace game {

// How much of a recording to watch.
enum class ReplayPart {
    Whole,
    // From the last trigger pull until its bullet and the bullet camera are done, then the rest
    // of the attempt unseen, so that it ends on the level's result as it did.
    FinalShot,
};

class ReplayPlayer : public engine::Subsystem {
  public:
    enum class Outcome {
        Playing,  // frames are left
        Matched,  // the level ended at the recording's last frame, as the recording says
        Differed  // it ended otherwise, elsewhere, or not at all
    };

    explicit ReplayPlayer(engine::Game& game);
    ~ReplayPlayer() override;
    static ReplayPlayer* of(engine::Game& game);

    // Starts `recording` (one decode() accepted) from its first frame; while playing, starts
    // again from the first frame (a step back is a start again and a run ahead). False, with the
    // reason, when the gameplay scene cannot be loaded (the playback is then stopped).
    bool start(Recording recording, std::string& error);
    bool playing() const { return playing_; }
    // Runs the next frame. False when there is none left: the outcome is then decided.
    bool step();
    // Runs an idle frame of `seconds` with no input after the recording's end (the view as it
    // settles); the level's own clock goes on.
    void idle(double seconds);
    // Ends the playback and gives the game back (see above). The scene stays as the replay left it.
    void stop();

    const Recording& recording() const { return recording_; }
    std::uint32_t frame() const { return played_; }
    // The length of the frame played last, in seconds.
    double lastStep() const { return frame_.step; }
    Outcome outcome() const { return outcome_; }
    // How the replay's attempt came out (once decided), and how it differs from the recording.
    const AttemptResult& replayed() const { return replayed_; }
    const std::string& difference() const { return difference_; }
    // The last shot's bullet and bullet camera are done: no bullet flies, the view is the
    // player's again and time runs at its pace.
    bool shotSettled() const;

    // A recording the player asked to watch from a screen (the result panel, the records): the
    // app's loop takes it between frames, shows it, and then loads `thenScene` (none: the scene
    // stays as the replay leaves it, on the level's result).
    struct Watch {
        Recording recording;
        ReplayPart part = ReplayPart::Whole;
        std::string thenScene;
    };
    void requestWatch(Watch watch) { watch_ = std::move(watch); }
    std::optional<Watch> takeWatch() { return std::exchange(watch_, std::nullopt); }

    void beginFrame(engine::Game& game) override;
    void sceneStarting(engine::Scene& scene) override;

  private:
    void decide();

    engine::Game& game_;
    Recording recording_;
    std::optional<FrameReader> reader_;
    RecordedFrame frame_;
    bool playing_ = false;
    bool arming_ = false;
    bool inFrames_ = false;
    std::uint32_t played_ = 0;
    Outcome outcome_ = Outcome::Playing;
    AttemptResult replayed_;
    std::string difference_;
    GameConstants::Values savedConstants_;
    std::optional<Watch> watch_;
};

// What differs between two results, "score 12 (recorded 14), 2 stars (recorded 3)"; empty when
// they are the same.
std::string resultDifference(const AttemptResult& recorded, const AttemptResult& replayed);

}  // namespace game
