/*
 * Merges what is struck in one frame into a single hit and keeps running counts beside it. The
 * flags of the latest hit decide whether a count goes up, so each is tested before it is set.
 */
#include "game/play/shot_tally.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "game/play/game_play_manager.h"

namespace game {

ShotTally::Hit& ShotTally::hitOf(long long frame) {
    if (!last_ || last_->frame != frame) {
        Hit fresh;
        fresh.frame = frame;
        fresh.number = last_ ? last_->number + 1 : 1;
        last_ = fresh;
    }
    return *last_;
}

void ShotTally::hit(Struck what, float metres, long long frame) {
    if (closed_) return;
    Hit& h = hitOf(frame);
    h.metres = std::max(h.metres, metres);
    if (what == Struck::Innocent) {
        if (!h.innocent) ++innocents_;
        h.innocent = true;
        return;
    }
    // A shot through body and head in one frame adds one hit and one head shot, in either order.
    if (!h.target && !h.head) ++hits_;
    if (what == Struck::Head && !h.head) ++headShots_;
    (what == Struck::Head ? h.head : h.target) = true;
    longest_ = std::max(longest_, metres);
}

void ShotTally::killed(long long frame) {
    if (closed_) return;
    Hit& h = hitOf(frame);
    // Deaths in the same frame count as one kill. A death without a hit still makes a new entry,
    // with 0 metres, and leaves hits_ alone.
    if (!h.kill) ++kills_;
    h.kill = true;
}

ShotTally* ShotTally::of(engine::Scene& scene) {
    GamePlayManager* supervisor = scene.findObjectOfType<GamePlayManager>();
    return supervisor ? &supervisor->shots() : nullptr;
}

}  // namespace game
