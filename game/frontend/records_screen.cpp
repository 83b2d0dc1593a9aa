/*
 * Fills a set of labels once, when the screen starts, from the player's records and the saved star
 * counts, and lets the player watch the longest hit again. The button's state and the playback
 * both go through the same two helpers, one that finds the records and one that turns them into a
 * replay path, so they agree on the file. The scene to go back to is kept in a static, which
 * outlives both the component and the change of scene; open sets it before it starts the load.
 */
#include "game/frontend/records_screen.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/replay/attempt_recorder.h"
#include "game/replay/player_records.h"
#include "game/replay/replay_player.h"
#include "game/state/game_constants.h"
#include "game/state/navigation.h"
#include "game/state/scene_names.h"

namespace game {

using namespace engine;
namespace nav = navigation;

namespace {

// Fractions are cut off and a negative time counts as zero. 125 s gives "2 min 05 s"; 3725 s gives
// "1 h 02 min", as the seconds are dropped from one hour on.
std::string duration(double seconds) {
    const long long s = static_cast<long long>(std::max(0.0, seconds));
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld h %02lld min", s / 3600, s / 60 % 60);
    else
        std::snprintf(text, sizeof text, "%lld min %02lld s", s / 60, s % 60);
    return text;
}

// The records as the recorder keeps them, or as the file holds them in a game without one.
PlayerRecords recordsOf(Game& game) {
    if (const AttemptRecorder* r = AttemptRecorder::of(game)) return r->records();
    return PlayerRecords::load(game.dataDir() / "records.json");
}

// An empty path means that the records name no replay. Without a recorder the folder falls back to
// "replays" in the data directory, to match the fallback in recordsOf.
std::filesystem::path longestHitFile(Game& game, const PlayerRecords& records) {
    if (records.longestHitReplay.empty()) return {};
    const AttemptRecorder* r = AttemptRecorder::of(game);
    return (r ? r->folder() : game.dataDir() / "replays") / records.longestHitReplay;
}

}  // namespace

void RecordsScreen::open(Component& from, const std::string& scene) {
    openedFrom_ = scene;
    nav::load(from, SceneNames::Records);
}

void RecordsScreen::started() {
    auto setText = [](const Ref<Label>& label, const std::string& text) {
        if (Label* l = label.get()) l->text = text;
    };
    const PlayerRecords r = recordsOf(game());
    setText(shotsText, std::to_string(r.shots));
    setText(hitsText, std::to_string(r.hits));
    // Without a shot there is no ratio to show, hence the dash. An accuracy of 0.256 is rounded to
    // "26 %".
    setText(accuracyText,
            r.shots > 0 ? std::to_string(static_cast<int>(std::lround(r.accuracy() * 100))) + " %" : "-");
    setText(headShotsText, std::to_string(r.headShots));
    setText(innocentsText, std::to_string(r.innocents));
    if (r.longestHitLevel > 0)
        setText(longestHitText, std::to_string(static_cast<int>(std::lround(r.longestHit))) + " m, level " +
                                    std::to_string(r.longestHitLevel));
    else
        setText(longestHitText, "-");
    int threeStars = 0;
    // Each comparison adds 0 or 1, and a level without a saved value counts as no stars.
    for (int level = 1; level <= GameConstants::kLevelCount; ++level)
        threeStars += game().prefs().getInt("stars" + std::to_string(level), 0) >= 3;
    setText(threeStarsText, std::to_string(threeStars) + " of " + std::to_string(GameConstants::kLevelCount));
    setText(timeText, duration(r.secondsPlayed));
    // The shorter of the two lists sets the end, so the scene may have fewer labels than there are
    // records, or more. A negative score marks a level not yet completed.
    for (size_t i = 0; i < bestScores.size() && i < r.best.size(); ++i)
        setText(bestScores[i], r.best[i].score >= 0 ? std::to_string(r.best[i].score) : "-");
    // With an error_code the file test reports a failure as "not a regular file" instead of
    // throwing, so the button is just switched off.
    std::error_code ec;
    const std::filesystem::path file = longestHitFile(game(), r);
    if (Button* b = watchButton.get())
        b->interactable = !file.empty() && std::filesystem::is_regular_file(file, ec);
}

void RecordsScreen::back() {
    nav::click(btnSound);
    // With no scene noted by open, the way back leads to the main menu.
    nav::load(*this, openedFrom_.empty() ? SceneNames::MainMenu : openedFrom_);
}

void RecordsScreen::watchLongestHit() {
    nav::click(btnSound);
    const std::filesystem::path file = longestHitFile(game(), recordsOf(game()));
    ReplayPlayer* player = ReplayPlayer::of(game());
    Recording rec;
    std::string error;
    if (file.empty() || !player) return;
    // A file can exist and still fail to read as a recording; the button then goes off so that it
    // offers nothing more.
    if (!readRecording(file, rec, error)) {
        Log::error("cannot watch the longest hit: " + error);
        if (Button* b = watchButton.get()) b->interactable = false;
        return;
    }
    player->requestWatch({std::move(rec), ReplayPart::Whole, SceneNames::Records});
}

void RecordsScreen::reflect(TypeBuilder<RecordsScreen>& t) {
    t.field("btnSound", &RecordsScreen::btnSound)
        .field("shotsText", &RecordsScreen::shotsText)
        .field("hitsText", &RecordsScreen::hitsText)
        .field("accuracyText", &RecordsScreen::accuracyText)
        .field("headShotsText", &RecordsScreen::headShotsText)
        .field("innocentsText", &RecordsScreen::innocentsText)
        .field("longestHitText", &RecordsScreen::longestHitText)
        .field("threeStarsText", &RecordsScreen::threeStarsText)
        .field("timeText", &RecordsScreen::timeText)
        .field("bestScores", &RecordsScreen::bestScores)
        .field("watchButton", &RecordsScreen::watchButton)
        .method("back", &RecordsScreen::back)
        .method("watchLongestHit", &RecordsScreen::watchLongestHit);
}

}  // namespace game
