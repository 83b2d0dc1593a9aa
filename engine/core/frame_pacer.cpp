#include "engine/core/frame_pacer.h"

namespace engine {

FramePacer::Clock::time_point FramePacer::due(Clock::time_point now, Clock::duration period) {
    Clock::time_point next = last_ + period;
    // The first frame, and one asked for more than a period late, keep the beat from now on. A
    // frame a little late is due at once and the next keeps the old beat.
    if (!started_ || now > next + period) next = now;
    started_ = true;
    last_ = next;
    return next;
}

}  // namespace engine
