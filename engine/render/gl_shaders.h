#pragma once
// The GLSL of the 3D passes (the 2D painter keeps its own). Every pixel here is CPU work on a
// software driver, so the fragment shaders do each thing once: one detail texture fetch per face
// a surface turns towards (one on a box), one filtered shadow lookup, the fog and the tone curve;
// what can be done per vertex is.

#include <string>

namespace engine {

// Instance attributes of the mesh programs.
inline constexpr unsigned kModelAttribute = 2;        // four columns: 2 to 5
inline constexpr unsigned kColorAttribute = 6;        // the renderer's colour
inline constexpr unsigned kVertexColorAttribute = 7;  // per vertex, meshes built in code
inline constexpr unsigned kMaterialAttribute = 8;     // detail layer, strength, 1 / tile, glows

struct GlShaderSources {
    std::string meshVertex, meshFragment;
    std::string meshFragmentWithPointLights;  // the same, lit also by up to four point lights
    std::string shadowVertex, shadowFragment;
    std::string skyVertex, skyFragment;
    std::string particleVertex, particleFragment;
};
const GlShaderSources& glShaderSources();

}  // namespace engine
