#pragma once

namespace engine {

// Registers Camera, MeshRenderer, Environment, ParticleBurst, PointLight and Streak.
void registerRenderTypes();

}  // namespace engine
