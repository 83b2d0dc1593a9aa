/*
 * Starts a replay of the last attempt from a result panel's buttons. frame() keeps the buttons in
 * step with what the AttemptRecorder holds, and both watch methods go through watch(), which
 * passes the request to the ReplayPlayer.
 */
#include "game/replay/replay_controls.h"

#include "engine/core/game.h"
#include "engine/ui/button.h"
#include "game/replay/attempt_recorder.h"
#include "game/replay/replay_player.h"

namespace game {

using namespace engine;

namespace {

const Recording* lastAttempt(Game& game) {
    const AttemptRecorder* r = AttemptRecorder::of(game);
    return r && r->lastRecording() ? &*r->lastRecording() : nullptr;
}

void watch(Game& game, ReplayPart part) {
    const Recording* rec = lastAttempt(game);
    ReplayPlayer* player = ReplayPlayer::of(game);
    // A request made while a replay is playing is dropped, not queued.
    if (!rec || !player || player->playing()) return;
    player->requestWatch({*rec, part, ""});
}

}  // namespace

void ReplayControls::frame() {
    // The panel comes up as the level ends, a moment before the attempt's recording is done.
    const Recording* rec = lastAttempt(game());
    if (Button* b = watchButton.get()) b->interactable = rec != nullptr;
    if (Button* b = finalShotButton.get()) b->interactable = rec && rec->result.lastShotFrame > 0;
}

void ReplayControls::watchReplay() {
    watch(game(), ReplayPart::Whole);
}

void ReplayControls::watchFinalShot() {
    const Recording* rec = lastAttempt(game());
    // Tested here as well as in frame(), since reflect() offers the method by name, apart from the
    // button. Frames count from 1, so 0 means no shot.
    if (rec && rec->result.lastShotFrame > 0) watch(game(), ReplayPart::FinalShot);
}

void ReplayControls::reflect(TypeBuilder<ReplayControls>& t) {
    t.field("watchButton", &ReplayControls::watchButton)
        .field("finalShotButton", &ReplayControls::finalShotButton)
        .method("watchReplay", &ReplayControls::watchReplay)
        .method("watchFinalShot", &ReplayControls::watchFinalShot);
}

}  // namespace game
