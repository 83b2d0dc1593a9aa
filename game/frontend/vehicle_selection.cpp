/*
 * Keeps one car number that the buttons change and that frame turns, on every pass, into the model
 * on show and its name. The button methods therefore touch only the number and leave the scene to
 * the next frame. The number comes from GameConstants::activeCharacter at the start and goes back
 * there only on the way to level selection; leaving for the main menu drops the choice.
 */
#include "game/frontend/vehicle_selection.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "game/state/game_constants.h"
#include "game/state/navigation.h"
#include "game/state/scene_names.h"

namespace game {

using namespace engine;
namespace nav = navigation;

void VehicleSelection::started() {
    currentCar = GameConstants::activeCharacter;
}

void VehicleSelection::frame() {
    // Nothing covers this screen: the back key goes back as its Back button does.
    if (nav::backReleased(game()) && !nav::topPanel(*scene())) toMainMenu();
    Log::info("currentCar: " + std::to_string(currentCar));
    // Any other number (a rifle's, carried in from the shop) leaves the scene as it is.
    if (currentCar != 1 && currentCar != 2) return;
    nav::show(largeCar, currentCar == 1);
    nav::show(smallCar, currentCar == 2);
    if (Label* name = carName.get()) name->text = currentCar == 1 ? "Luxury Saloon" : "HunchBack Coupe";
}

// Car 2 wraps round to 1, and so does any larger number carried in, which brings the screen back
// to a car it can show.
void VehicleSelection::nextCar() {
    currentCar = currentCar >= 2 ? 1 : currentCar + 1;
}

// Stops at 1 instead of wrapping round to 2.
void VehicleSelection::prevCar() {
    currentCar = currentCar == 1 ? 1 : saturatingAdd(currentCar, -1);
}

void VehicleSelection::toLevelSelection() {
    // Stored in the shared constants before the load, because currentCar belongs to this scene's
    // component.
    GameConstants::activeCharacter = currentCar;
    nav::click(btnSound);
    nav::load(*this, SceneNames::LevelSelection);
}

void VehicleSelection::toMainMenu() {
    nav::click(btnSound);
    nav::load(*this, SceneNames::MainMenu);
}

void VehicleSelection::reflect(TypeBuilder<VehicleSelection>& t) {
    t.field("btnSound", &VehicleSelection::btnSound)
        .field("smallCar", &VehicleSelection::smallCar)
        .field("largeCar", &VehicleSelection::largeCar)
        .field("carName", &VehicleSelection::carName)
        .field("currentCar", &VehicleSelection::currentCar)
        .method("nextCar", &VehicleSelection::nextCar)
        .method("prevCar", &VehicleSelection::prevCar)
        .method("toLevelSelection", &VehicleSelection::toLevelSelection)
        .method("toMainMenu", &VehicleSelection::toMainMenu);
}

}  // namespace game
