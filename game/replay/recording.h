#pragma once
// The recording of one level attempt, as it lives in a file of the data directory's replays/:
// the build that made it, everything the level started from (the level and rifle, where the
// random numbers and the clock stood, the settings that change play), how it ended, and its
// frames (see recorded_frame.h). docs/replays.md describes the file byte by byte.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game.h"
#include "game/state/options.h"

namespace game {

// How an attempt ended: what the recording says, and what its replay must come out with.
struct AttemptResult {
    bool completed = false;
    int stars = 0;
    int score = 0;
    int bulletsLeft = 0;  // in the rifle's magazine at the end
    int bullets = 0;      // the level's
    // The frame the level ended in, counted from 1, the scene's first.
    std::uint32_t frames = 0;
    std::string ended;  // "three stars", "bullets spent", "an innocent was shot", ...
    // The shooting: trigger pulls that fired, and from the supervisor's shot tally the hits that
    // counted (not on innocents), the head shots among them, innocents struck, and the longest hit
    // in metres from where it was fired.
    int shots = 0;
    int hits = 0;
    int headShots = 0;
    int innocents = 0;
    float longestHit = 0;
    // The frame of the last trigger pull that fired; 0 without one.
    std::uint32_t lastShotFrame = 0;

    bool operator==(const AttemptResult&) const = default;
};

struct Recording {
    // The layout of the file; a file of another layout is refused.
    static constexpr std::uint16_t kFormat = 1;

    std::string buildId;
    std::int64_t madeAt = 0;  // seconds since 1970
    int level = 0;
    int rifle = 0;  // 1 to 5
    std::uint32_t seed = 0;
    std::uint64_t draws = 0;  // random numbers drawn since the seed, when the level started
    engine::TimeState time;
    // The player's settings that change how a shot is aimed.
    Options::Aim aim;
    AttemptResult result;
    std::uint32_t frames = 0;
    std::vector<std::uint8_t> frameBytes;
};

std::vector<std::uint8_t> encode(const Recording& recording);
// The check sum (CRC-32) a recording's file ends with, of all its bytes before it.
std::uint32_t checksum(std::span<const std::uint8_t> bytes);
// False with the reason for bytes that are not a recording this build can replay: not one of
// ours, damaged or cut short, of another layout, made by another build of the game, or holding
// something no recording of ours holds. Every frame is read once to check it.
bool decode(std::span<const std::uint8_t> bytes, Recording& out, std::string& error);

// The file: read (regular files only, of a recording's size at most) and decoded; written
// atomically.
bool readRecording(const std::filesystem::path& file, Recording& out, std::string& error);
bool writeRecording(const std::filesystem::path& file, const Recording& recording, std::string& error);

}  // namespace game
