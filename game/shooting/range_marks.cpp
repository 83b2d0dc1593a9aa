#include "game/shooting/range_marks.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/math.h"

#include "engine/ui/overlay.h"

namespace game {

using namespace engine;

namespace {
constexpr float kManHeight = 1.8f;
constexpr int kDistances[] = {100, 200, 300, 400, 500, 600, 800, 1000};
// Marks closer than this to the one before are left out (the far ones crowd at low zoom).
constexpr float kApart = 14;
}  // namespace

std::vector<RangeMark> rangeMarks(float fieldOfView, float screenHeight, float reach) {
    std::vector<RangeMark> out;
    const float halfTan = std::tan(glm::radians(fieldOfView) / 2);
    if (!(halfTan > 0) || !(screenHeight > 0)) return out;
    // From the near marks out: where they crowd, towards the aim point, the farther give way,
    // and none sits on the aim point itself.
    float last = std::numeric_limits<float>::max();
    for (int metres : kDistances) {
        const float below = screenHeight / 2 * (kManHeight / static_cast<float>(metres)) / halfTan;
        if (below > reach || last - below < kApart) continue;
        if (below < kApart) break;
        out.push_back(RangeMark{metres, below});
        last = below;
    }
    return out;
}

void drawRangeMarks(Overlay& overlay, float fieldOfView, float reach) {
    const float h = overlay.screenHeight();
    const float cx = overlay.screenWidth() / 2, cy = h / 2;
    const float line = std::max(1.0f, h / 500), tick = std::max(6.0f, h / 80);
    const float text = std::max(11.0f, h / 55);
    const Color before = overlay.color();
    const float size = overlay.fontSize();
    const TextAlign align = overlay.alignment();
    overlay.setColor(Color{0, 0, 0, 0.9f});
    overlay.setFontSize(text);
    overlay.setAlignment(TextAlign::Left);
    for (const RangeMark& m : rangeMarks(fieldOfView, h, reach)) {
        const float y = cy + m.below;
        overlay.drawRect(Rect{cx - tick, y - line / 2, 2 * tick, line});
        overlay.drawText(Rect{cx + tick + 3, y - text / 2 - 1, text * 3, text + 2},
                         std::to_string(m.metres / 100));
    }
    overlay.setColor(before);
    overlay.setFontSize(size);
    overlay.setAlignment(align);
}

}  // namespace game
