#pragma once
// The vehicle screen: one of two cars on show, by name. Leaving towards level selection hands
// the car's number on in GameConstants.activeCharacter (level selection replaces it with the
// player's rifle when it starts).

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {
class AudioSource;
class Label;
}  // namespace engine

namespace game {

class VehicleSelection : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> btnSound;
    engine::Ref<engine::SceneObject> smallCar;
    engine::Ref<engine::SceneObject> largeCar;
    engine::Ref<engine::Label> carName;
    int currentCar = 1;

    void nextCar();
    void prevCar();
    void toLevelSelection();
    void toMainMenu();

    void started() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<VehicleSelection>& t);
};

}  // namespace game
