#pragma once
// The range marks on a scope's reticle: ticks under the aim point that a standing man (1.8 m)
// fills from his feet to his head at 100, 200, 300 m and on, placed for the field of view the
// scope shows now, so every zoom step reads true: a man whose feet are on tick 4 is 400 m away.

#include <vector>

namespace engine {
class Overlay;
}

namespace game {

struct RangeMark {
    int metres;
    float below;  // pixels under the aim point
};

// The marks that fit under the aim point of a view `fieldOfView` degrees high and `screenHeight`
// pixels tall, within `reach` pixels of it and far enough apart to be told from one another.
std::vector<RangeMark> rangeMarks(float fieldOfView, float screenHeight, float reach);

// Draws them on the reticle's vertical line, each labelled in hundreds of metres.
void drawRangeMarks(engine::Overlay& overlay, float fieldOfView, float reach);

}  // namespace game
