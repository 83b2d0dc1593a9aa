#pragma once
// Follows every level attempt and records it. An attempt starts when the gameplay scene starts
// armed with a level and ends when its supervisor ends the level (a failure or a completion);
// leaving the scene before that abandons it. While it runs the recorder keeps the attempt's
// shots and hits and, each frame, the frame's length, what the input delivered and what was done
// beside the input (ReplayAction). At the end it writes the recording to the data directory's
// replays/ folder and adds the attempt to the player's records (records.json), both atomically.
//
// replays/ keeps the newest kKept recordings and, past them, every one that set a level's best
// score (its name ends in "-best.replay") or that the records point to (the longest hit): the
// others go when a new one is written. A folder set with writeLevelsTo() (the bot's) gets one
// file per level instead, level-NN.replay, and nothing is deleted from it.
//
// While a replay plays (setReplaying) attempts are followed, so the replay can compare how its
// attempt ended, but nothing is recorded or written.
//
// Added to the game just after the input, so that it reads what the input delivers each frame.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/subsystem.h"
#include "engine/input/input_frame.h"
#include "game/replay/player_records.h"
#include "game/replay/recorded_frame.h"
#include "game/replay/recording.h"

namespace engine {
class Game;
}

namespace game {

class GamePlayManager;

class AttemptRecorder : public engine::Subsystem {
  public:
    static constexpr int kKept = 50;

    explicit AttemptRecorder(engine::Game& game);
    ~AttemptRecorder() override;
    // The game's recorder, or null for a game made without one (tests of single parts).
    static AttemptRecorder* of(engine::Game& game);

    void writeLevelsTo(const std::filesystem::path& folder);
    const std::filesystem::path& folder() const { return folder_; }
    void setReplaying(bool replaying) { replaying_ = replaying; }
    bool replaying() const { return replaying_; }

    // Does `action` to the level, recorded with the frame it belongs to.
    bool act(const ReplayAction& action);

    // What the rifle and the supervisor tell of the attempt: its trigger pulls as they fire, and
    // at the end how it ended and what its shots struck (the supervisor's shot tally).
    void shotFired();
    void levelEnded(const GamePlayManager& supervisor);

    // The attempt under way, or the last one once it has ended.
    bool following() const { return following_; }
    bool ended() const { return ended_; }
    const AttemptResult& result() const { return result_; }
    std::uint32_t frames() const { return frames_; }
    // The recording of the last attempt that was written, and its file.
    const std::optional<Recording>& lastRecording() const { return last_; }
    const std::filesystem::path& lastFile() const { return lastFile_; }

    const PlayerRecords& records() const { return records_; }
    const std::filesystem::path& recordsFile() const { return recordsFile_; }

    void beginFrame(engine::Game& game) override;
    void sceneStarting(engine::Scene& scene) override;

  private:
    struct Pending {
        long long frame;  // the clock's frame count when it was done
        ReplayAction action;
    };
    void begin(engine::Scene& scene);
    void watchButtons();
    std::filesystem::path fileFor(const Recording& recording, bool best) const;
    void saveRecords();

    engine::Game& game_;
    std::filesystem::path folder_;
    bool levelsFolder_ = false;
    std::filesystem::path recordsFile_;
    PlayerRecords records_;
    bool replaying_ = false;
    bool watchingButtons_ = false;

    bool following_ = false;
    bool ended_ = false;
    std::uint32_t frames_ = 0;
    double seconds_ = 0;
    AttemptResult result_;
    std::unique_ptr<engine::LogCapture> lines_;

    std::optional<Recording> recording_;
    std::unique_ptr<FrameWriter> writer_;
    engine::InputFrame input_;
    std::vector<Pending> pending_;
    std::vector<ReplayAction> frameActions_;

    std::optional<Recording> last_;
    std::filesystem::path lastFile_;
};

// Does `action` to the level of `game`, through its recorder when it has one.
bool act(engine::Game& game, const ReplayAction& action);

// Deletes the player's recordings in `folder` (the names the recorder gives them) past the newest
// `keep`, but never one that set a level's best score or that `records` point to. Other files
// are left alone.
void pruneReplays(const std::filesystem::path& folder, int keep, const PlayerRecords& records);

}  // namespace game
