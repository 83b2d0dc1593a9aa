#pragma once
// The player's records over every level attempt: shots fired, hits, head shots, innocents hit,
// the longest hit (its level and the recording it is in), the time played and each level's best
// score with its recording. They live in records.json in the data directory, written atomically
// whenever an attempt changes them; a file that cannot be read is moved aside
// (records.json.corrupt-<time>) and the records start again from nothing.

#include <array>
#include <filesystem>
#include <string>

#include "game/replay/recording.h"
#include "game/state/game_constants.h"

namespace game {

struct PlayerRecords {
    struct Best {
        int score = -1;  // -1: never completed
        std::string replay;
    };

    long long shots = 0;
    long long hits = 0;
    long long headShots = 0;
    long long innocents = 0;
    float longestHit = 0;  // metres; 0: none yet
    int longestHitLevel = 0;
    std::string longestHitReplay;  // a file name in replays/, or empty
    double secondsPlayed = 0;
    std::array<Best, GameConstants::kLevelCount> best;

    // Hits of shots fired, 0 to 1 (0 before the first shot).
    double accuracy() const;

    // An ended attempt sets the level's best score when it is the level's first completion, or a
    // completion scoring more than any before it.
    bool setsBest(int level, const AttemptResult& result) const;
    // Takes in an ended attempt of `level` recorded as `replay` (a file name in replays/, or
    // empty) that lasted `seconds`.
    void add(int level, const AttemptResult& result, double seconds, const std::string& replay);

    static PlayerRecords load(const std::filesystem::path& file);
    bool save(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace game
