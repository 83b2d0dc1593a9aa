#pragma once

namespace engine {
class Game;
}

namespace services {

// Registers the component types and static targets of the ads and analytics services.
void registerServiceTypes();
// Gives the game its two SDKs, as the device would have them ready when the app starts.
void attachServices(engine::Game& game);

}  // namespace services
