/*
 * Copies this component's text into the dialog's label at start, provided the mode is 1 and the
 * level is in range.
 */
#include "game/play/level_objective.h"

#include "engine/core/scene.h"
#include "engine/ui/label.h"
#include "game/play/dialog_script.h"
#include "game/state/game_constants.h"

namespace game {

using namespace engine;

void LevelObjective::started() {
    const int level = GameConstants::activeLevel;
    if (GameConstants::activeMode != 1 || level < 1 || level > GameConstants::kLevelCount) return;
    // A non-empty fixed text takes precedence, so the label is left untouched here.
    if (!DialogScript::objectiveOf(level).empty()) return;
    Scene* s = scene();
    DialogScript* dialog = s ? s->findObjectOfType<DialogScript>(true) : nullptr;
    if (Label* label = dialog ? dialog->dialogText.get() : nullptr) label->text = text;
}

}  // namespace game
