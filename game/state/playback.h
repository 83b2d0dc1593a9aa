#pragma once
// Whether a recorded level is playing back. The player reported that level and saw its ads when
// they played it, so while it plays back nothing is reported to analytics and no ad is shown.

namespace game {

struct Playback {
    static inline bool active = false;
};

}  // namespace game
