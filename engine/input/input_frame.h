#pragma once
// What the input delivers to the game in one frame, as the game reads it: every virtual button
// and axis by name, the keys and the mouse buttons. Recording a frame and playing it back later
// gives the game the same readings, whatever device or binding made them. The mouse's motion,
// wheel and position, gamepads and fingers are not part of it: the game reads them only through
// the virtual inputs they feed.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input_bindings.h"
#include "engine/input/key.h"

namespace engine {

struct InputFrame {
    // Bits of a button's state in one frame.
    static constexpr std::uint8_t kHeld = 1, kDown = 2, kUp = 4;

    struct Virtual {
        // Points into the input's own table while it is captured; owned by the frame otherwise.
        const std::string* name = nullptr;
        float value = 0;  // getAxis
        float raw = 0;    // getAxisRaw
        std::uint8_t buttons = 0;
        bool operator==(const Virtual& o) const {
            return value == o.value && raw == o.raw && buttons == o.buttons;
        }
    };

    std::vector<Virtual> virtuals;  // in the input's order of names
    std::array<std::uint8_t, kKeyCount> keys{};
    std::array<std::uint8_t, static_cast<int>(MouseButton::Count)> mouseButtons{};
};

}  // namespace engine
