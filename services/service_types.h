#pragma once

namespace services {

// Registers the component types and static targets of the ads and analytics services.
void registerServiceTypes();

}  // namespace services
