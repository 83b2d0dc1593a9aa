#pragma once

namespace app {

// Registers the component types of the app itself (the script probe).
void registerAppTypes();

}  // namespace app
