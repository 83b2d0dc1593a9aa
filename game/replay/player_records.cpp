/*
 * Gathers the results of ended attempts into lifetime totals, a longest hit and best scores, and
 * turns them into JSON and back. An attempt goes in through add, which changes memory alone; save
 * then writes the file. load hands back either what the file holds or empty records, not a
 * mixture. save leaves out entries that load would refuse, such as a score of -1, so the two have
 * to change together.
 */
#include "game/replay/player_records.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/assets/json_file.h"
#include "engine/core/log.h"

namespace game {

namespace {

// A recording's own name in replays/, nothing that leads elsewhere.
bool isReplayName(const std::string& name) {
    return !name.empty() && name.size() <= 128 && name.find('/') == std::string::npos && name != "." &&
           name != ".." && name.ends_with(".replay");
}

// A missing key counts as success and leaves `out` as it was, so a file without "shots" still
// loads with 0 shots. A fraction or a negative number fails.
bool readCount(const nlohmann::json& doc, const char* key, long long& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_number_integer() || it->get<long long>() < 0) return false;
    out = it->get<long long>();
    return true;
}

// Shared by reading and saving, so a count added here is handled in both directions under the same
// key.
const std::pair<const char*, long long PlayerRecords::*> kCounts[] = {
    {"shots", &PlayerRecords::shots},
    {"hits", &PlayerRecords::hits},
    {"headShots", &PlayerRecords::headShots},
    {"innocents", &PlayerRecords::innocents}};

// Fills `r` while checking, so after a failure it may hold part of the file; the caller has to
// throw it away.
bool readRecords(const nlohmann::json& doc, PlayerRecords& r, std::string& why) {
    if (!doc.is_object()) {
        why = "it is not a JSON object";
        return false;
    }
    for (auto [key, member] : kCounts)
        if (!readCount(doc, key, r.*member)) {
            why = std::string("\"") + key + "\" is not a count";
            return false;
        }
    if (auto it = doc.find("secondsPlayed"); it != doc.end()) {
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0) {
            why = "\"secondsPlayed\" is not a time";
            return false;
        }
        r.secondsPlayed = it->get<double>();
    }
    if (auto it = doc.find("longestHit"); it != doc.end()) {
        const nlohmann::json& h = *it;
        float metres = 0;
        int level = 0;
        // The object test comes first because value() throws on any other JSON type.
        if (!h.is_object() || !engine::jsonFloat(h.value("metres", nlohmann::json()), metres) || metres < 0 ||
            !engine::jsonInt(h.value("level", nlohmann::json()), level) ||
            !GameConstants::isTabledLevel(level)) {
            why = "\"longestHit\" is not a hit of a level";
            return false;
        }
        r.longestHit = metres;
        r.longestHitLevel = level;
        // A bad recording name costs just the link to the recording; the hit itself still counts.
        if (auto f = h.find("replay"); f != h.end() && f->is_string() && isReplayName(f->get<std::string>()))
            r.longestHitReplay = f->get<std::string>();
    }
    if (auto it = doc.find("bestScores"); it != doc.end()) {
        if (!it->is_object()) {
            why = "\"bestScores\" is not an object";
            return false;
        }
        for (auto& [key, entry] : it->items()) {
            int level = 0, score = 0;
            // JSON object keys are strings, so "3" is parsed into the number 3. With exceptions
            // turned off, a key like "abc" gives a discarded value instead of throwing.
            if (!engine::jsonInt(nlohmann::json::parse(key, nullptr, false), level) ||
                !GameConstants::isTabledLevel(level) || !entry.is_object() ||
                !engine::jsonInt(entry.value("score", nlohmann::json()), score) || score < 0) {
                why = "\"bestScores\" holds \"" + key + "\", which is not a level's best";
                return false;
            }
            // Levels count from 1 and the array from 0: level 3 is best[2]. The index relies on
            // the isTabledLevel check above.
            PlayerRecords::Best& b = r.best[static_cast<size_t>(level - 1)];
            b.score = score;
            if (auto f = entry.find("replay");
                f != entry.end() && f->is_string() && isReplayName(f->get<std::string>()))
                b.replay = f->get<std::string>();
        }
    }
    return true;
}

}  // namespace

double PlayerRecords::accuracy() const {
    // A bullet that passes through one target into another a frame later is two hits of one shot.
    return shots > 0 ? std::min(1.0, static_cast<double>(hits) / static_cast<double>(shots)) : 0.0;
}

// A level without a completion holds -1, so even a first score of 0 sets a best. An equal score
// does not, and the earlier recording stays.
bool PlayerRecords::setsBest(int level, const AttemptResult& result) const {
    return GameConstants::isTabledLevel(level) && result.completed &&
           result.score > best[static_cast<size_t>(level - 1)].score;
}

void PlayerRecords::add(int level, const AttemptResult& result, double seconds, const std::string& replay) {
    const bool newBest = setsBest(level, result);
    shots += result.shots;
    hits += result.hits;
    headShots += result.headShots;
    innocents += result.innocents;
    // One NaN or infinity would spoil the sum for good, and readRecords would then refuse the
    // saved file.
    if (std::isfinite(seconds) && seconds > 0) secondsPlayed += seconds;
    // Shots, hits and time count for a level outside the table too, but it has no slot in `best`,
    // and load would refuse it as the level of the longest hit.
    if (!GameConstants::isTabledLevel(level)) return;
    if (result.longestHit > longestHit) {
        longestHit = result.longestHit;
        longestHitLevel = level;
        longestHitReplay = replay;
    }
    if (newBest) best[static_cast<size_t>(level - 1)] = {result.score, replay};
}

PlayerRecords PlayerRecords::load(const std::filesystem::path& file) {
    PlayerRecords r;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return r;
    nlohmann::json doc;
    std::string why;
    if (engine::readJsonFile(file, doc, why) && readRecords(doc, r, why)) return r;
    std::filesystem::path aside = file;
    // The time in seconds tells this file from ones set aside earlier.
    aside += ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::filesystem::rename(file, aside, ec);
    engine::Log::error(
        "records " + file.string() + " are unreadable (" + why + ")" +
        (ec ? "; they could not be moved aside: " + ec.message() : "; moved to " + aside.string()) +
        ", starting from nothing");
    // A fresh object, since `r` may be half filled.
    return PlayerRecords{};
}

bool PlayerRecords::save(const std::filesystem::path& file, std::string& error) const {
    nlohmann::json doc = {{"secondsPlayed", secondsPlayed}};
    for (auto [key, member] : kCounts) doc[key] = this->*member;
    // Level 0 means no hit yet; written out, it would have to pass the level check on loading.
    if (longestHitLevel > 0) {
        doc["longestHit"] = {{"metres", longestHit}, {"level", longestHitLevel}};
        if (!longestHitReplay.empty()) doc["longestHit"]["replay"] = longestHitReplay;
    }
    nlohmann::json scores = nlohmann::json::object();
    for (size_t i = 0; i < best.size(); ++i) {
        if (best[i].score < 0) continue;
        nlohmann::json entry = {{"score", best[i].score}};
        if (!best[i].replay.empty()) entry["replay"] = best[i].replay;
        scores[std::to_string(i + 1)] = entry;
    }
    doc["bestScores"] = scores;
    return engine::writeFileAtomically(file, doc.dump(2) + "\n", error);
}

}  // namespace game
