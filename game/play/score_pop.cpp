/*
 * Fades a label and its shadow by scaling their starting alphas with a strength worked out from
 * the time shown so far. restart() sets that time to 0, frame() advances it and apply() writes the
 * result.
 */
#include "game/play/score_pop.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"

namespace game {

using namespace engine;

// The alphas are read once, before the first apply() overwrites them; read later, they would
// already be faded.
void ScorePop::started() {
    if (const Label* label = getComponent<Label>()) {
        textAlpha_ = label->color.a;
        shadowAlpha_ = label->shadow.a;
    }
    // Nothing has been scored yet: nothing to show.
    shownFor_ = holdSeconds + fadeSeconds;
    apply();
}

void ScorePop::restart() {
    shownFor_ = 0;
    apply();
}

// With a hold of 1.2 s and a fade of 0.5 s, 1.45 s gives 0.5. Without a fade it drops straight to
// 0, which also avoids dividing by zero.
float ScorePop::strength() const {
    if (fadeSeconds <= 0) return shownFor_ < holdSeconds ? 1.0f : 0.0f;
    return 1 - std::clamp((shownFor_ - holdSeconds) / fadeSeconds, 0.0f, 1.0f);
}

// A label outside any canvas counts as visible.
bool ScorePop::onScreen() const {
    const Canvas* canvas = object().getComponentInParent<Canvas>();
    return !canvas || canvas->isEnabled();
}

void ScorePop::frame() {
    if (onScreen()) shownFor_ += clock().unscaledFrameTime();
    apply();
}

void ScorePop::apply() {
    if (Label* label = getComponent<Label>()) {
        const float s = strength();
        label->color.a = textAlpha_ * s;
        label->shadow.a = shadowAlpha_ * s;
    }
}

void ScorePop::reflect(TypeBuilder<ScorePop>& t) {
    t.field("holdSeconds", &ScorePop::holdSeconds)
        .field("fadeSeconds", &ScorePop::fadeSeconds)
        .property<float>(
            "strength", [](const ScorePop& p) { return p.strength(); }, nullptr)
        .method("restart", &ScorePop::restart);
}

}  // namespace game
