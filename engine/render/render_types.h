#pragma once

namespace engine {

// Registers Camera, MeshRenderer, Environment and ParticleBurst.
void registerRenderTypes();

}  // namespace engine
