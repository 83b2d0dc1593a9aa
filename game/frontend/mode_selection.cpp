/*
 * Waits for a button or the back key, notes which mode was picked and asks for the next scene. The
 * forward handlers write GameConstants::activeMode before nav::load, so the mode is set by the
 * time the load is asked for. Two targets fix the mode themselves, selectScene takes it from its
 * caller, and toMainMenu leaves it as it was.
 */
#include "game/frontend/mode_selection.h"

#include "engine/audio/audio_source.h"
#include "game/state/game_constants.h"
#include "game/state/navigation.h"
#include "game/state/scene_names.h"

namespace game {

using namespace engine;
namespace nav = navigation;

void ModeSelection::frame() {
    // The scene is left only when nav::topPanel finds no panel, so an open panel keeps the back
    // key.
    if (nav::backReleased(game()) && !nav::topPanel(*scene())) toMainMenu();
}

void ModeSelection::toLevelSelection() {
    nav::click(btnSound);
    nav::show(loading, true);
    GameConstants::activeMode = 1;
    nav::load(*this, SceneNames::LevelSelection);
}

// The argument is a mode, stored as it comes; the scene loaded is LevelSelection whatever its
// value.
void ModeSelection::selectScene(int selectedScene) {
    nav::click(btnSound);
    GameConstants::activeMode = selectedScene;
    nav::load(*this, SceneNames::LevelSelection);
}

void ModeSelection::toGamePlay() {
    nav::click(btnSound);
    nav::show(loading, true);
    GameConstants::activeMode = 2;
    nav::load(*this, SceneNames::GamePlay);
}

void ModeSelection::toVehicleSelection() {
    nav::click(btnSound);
    GameConstants::activeMode = 2;
    nav::show(loading, true);
    nav::load(*this, SceneNames::VehicleSelection);
}

void ModeSelection::toMainMenu() {
    nav::click(btnSound);
    nav::load(*this, SceneNames::MainMenu);
}

void ModeSelection::reflect(TypeBuilder<ModeSelection>& t) {
    t.field("btnSound", &ModeSelection::btnSound)
        .field("loading", &ModeSelection::loading)
        .method("toLevelSelection", &ModeSelection::toLevelSelection)
        .method("selectScene", &ModeSelection::selectScene)
        .method("toGamePlay", &ModeSelection::toGamePlay)
        .method("toVehicleSelection", &ModeSelection::toVehicleSelection)
        .method("toMainMenu", &ModeSelection::toMainMenu);
}

}  // namespace game
