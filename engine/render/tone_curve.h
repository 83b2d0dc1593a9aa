#pragma once
// How light becomes a pixel. Shading works on linear light (a colour's square, as the screen
// shows it squared); exposure scales it, then a filmic curve with a soft toe and a long
// shoulder brings it onto the screen, so sunlit sand and snow keep their shading instead of
// flattening into white; the square root takes it back to the screen's colours. The shaders run
// the same curve (toneCurveGlsl); the renderer uses the inverse to aim the sky and the fog at
// the colours a scene gives them, whatever the curve does to the rest.

#include <string>

#include "engine/core/math.h"

namespace engine {

// The screen value (0..1, before the square root) of linear light `x` at exposure 1.
float toneCurve(float x);
// The linear light that toneCurve brings to `y` (0..1; values near 1 are held a little below it).
float inverseToneCurve(float y);
// A colour as a scene writes it (what the screen shows) to the linear light that, at `exposure`,
// is shown as that colour.
Vec3 lightForScreenColor(const Color& c, float exposure);

// GLSL: `vec3 toScreen(vec3 light)`: exposure (the uniform uExposure), the curve and the square
// root, with the same constants as toneCurve; `vec3 fromScreen(vec3 c)` its inverse, as
// lightForScreenColor.
const std::string& toneCurveGlsl();

}  // namespace engine
