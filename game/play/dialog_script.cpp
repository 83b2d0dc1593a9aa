/*
 * Writes the objective when a level starts and runs the message box over the play view. There are
 * two ways to use the box: showObjBox leaves it up until hideObjBox is called, while scaleUp
 * starts a timed chain that goes on by itself through scaleDown to hideDialog. Both hide the main
 * canvas while the box is up and bring it back at the end, so each opening needs its matching
 * close.
 */
#include "game/play/dialog_script.h"

#include <array>

#include "engine/anim/animator.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/picture.h"
#include "game/play/game_play_manager.h"
#include "game/state/game_constants.h"

namespace game {

using namespace engine;

// Levels count from 1 and the table from 0, so level 1 reads entry 0 and level 10 entry 9. The
// range test comes before the lookup; level 0 or 11 gives an empty string.
std::string DialogScript::objectiveOf(int level) {
    static const std::array<const char*, 10> kTexts = {"Destroy  1 Robot !!",       "Destroy  1 Tank !! !",
                                                       "Destroy  1 Mech Robot !!!", "Destroy  1 Enemies !!",
                                                       "Destroy  2 Enemies !!!",    "Destroy  3 Enemies !!!",
                                                       "Destroy  3 Enemies !!!",    "Destroy  4 Enemies !!!",
                                                       "Destroy  5 Enemies !!!",    "Destroy  6 Enemies !!!"};
    return level >= 1 && level <= 10 ? kTexts[static_cast<size_t>(level - 1)] : "";
}

const std::string& DialogScript::freeRoamText() {
    static const std::string kText = "Roam Free No Boundries Restricted !!  Do Whatever you want to !!";
    return kText;
}

void DialogScript::started() {
    if (GameConstants::activeMode == 1) {
        const std::string text = objectiveOf(GameConstants::activeLevel);
        // A level without a text of its own leaves the label as the scene set it.
        if (!text.empty()) setText(text);
    }
    if (GameConstants::activeMode == 2) setText(freeRoamText());
}

void DialogScript::setText(const std::string& text) {
    if (Label* label = dialogText.get()) label->text = text;
}

void DialogScript::showCanvas(bool shown) {
    if (GamePlayManager* manager = gpm.get()) manager->showMainCanvas(shown);
}

// Only the first child found to have an Animator is told; the return ends the search there.
void DialogScript::setComplete(bool complete) {
    for (Transform* child : transform().children())
        if (auto* anim = child->object().getComponentInChildren<Animator>(true)) {
            anim->setBool("complete", complete);
            return;
        }
}

void DialogScript::holdView(bool held) {
    if (Picture* shade = getComponent<Picture>()) shade->setEnabled(held);
}

void DialogScript::showObjBox(const std::string& textToShow) {
    showCanvas(false);
    setText(textToShow);
    holdView(true);
    object().setActive(true);
}

void DialogScript::hideObjBox() {
    object().setActive(false);
    showCanvas(true);
}

void DialogScript::scaleUp(const std::string& textToDisplay) {
    showCanvas(false);
    holdView(true);
    object().setActive(true);
    setText(textToDisplay);
    // Takes back the true that an earlier scaleDown set, so that the box can be used more than
    // once.
    setComplete(false);
    // The box stands for 3.5 s and then shrinks for 1.2 s, so the main canvas is back about 4.7 s
    // after this call.
    callLater("scaleDown", 3.5f);
}

void DialogScript::scaleDown() {
    // GO gives the view back at once, while the box shrinks away.
    holdView(false);
    setComplete(true);
    // The object stays active until the shrinking has had its time; switching it off here would
    // cut the animation short.
    callLater("hideDialog", 1.2f);
}

void DialogScript::hideDialog() {
    object().setActive(false);
    showCanvas(true);
}

void DialogScript::reflect(TypeBuilder<DialogScript>& t) {
    t.field("dialogText", &DialogScript::dialogText)
        .field("gpm", &DialogScript::gpm)
        .method("showObjBox", &DialogScript::showObjBox)
        .method("hideObjBox", &DialogScript::hideObjBox)
        .method("scaleUp", &DialogScript::scaleUp)
        .method("scaleDown", &DialogScript::scaleDown)
        .method("hideDialog", &DialogScript::hideDialog);
}

}  // namespace game
