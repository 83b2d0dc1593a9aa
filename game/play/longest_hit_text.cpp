/*
 * Each time it is enabled, writes the tally's longest hit into the label beside it, or leaves the
 * label alone when there is no tally.
 */
#include "game/play/longest_hit_text.h"

#include "engine/core/scene.h"
#include "engine/ui/label.h"
#include "game/play/hit_marker.h"
#include "game/play/shot_tally.h"

namespace game {

using namespace engine;

void LongestHitText::enabled() {
    show();
}

void LongestHitText::show() {
    Label* label = getComponent<Label>();
    const ShotTally* shots = scene() ? ShotTally::of(*scene()) : nullptr;
    if (!label || !shots) return;
    const float metres = shots->longestHit();
    // A longest hit of 0 metres shows the noHit text.
    std::string text = caption + (metres > 0 ? HitMarker::distanceText(metres) : noHit);
    if (label->text != text) label->text = std::move(text);
}

}  // namespace game
