#pragma once
// Holds a loop to a steady frame rate where nothing else does (a driver that ignores vsync, an
// offscreen scene with a target rate). Each frame is due one period after the last one was due,
// not one period after it began: the time a sleep overshoots comes off the next wait instead of
// adding up (waiting a whole period from each start held a cap of 60 at 58 or 59 frames a second).
// A loop that falls more than a period behind starts over from where it is, rather than rushing
// frames out to catch up.

#include <chrono>

namespace engine {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // When the frame asked for at `now` may begin, at one frame every `period`. The first frame
    // may begin at once.
    Clock::time_point due(Clock::time_point now, Clock::duration period);

  private:
    Clock::time_point last_{};
    bool started_ = false;
};

}  // namespace engine
