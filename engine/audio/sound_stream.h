#pragma once
// A sound made as it plays instead of all at once: long loops (the music, the ambiences) would
// otherwise hold tens of seconds of samples for the whole run. A stream is endless; each voice
// that plays it gets a stream of its own, read on the mixing thread.

#include <cstddef>

namespace engine {

class SoundStream {
  public:
    virtual ~SoundStream() = default;
    // The next `frames` frames, interleaved by the clip's channels, in -1..1.
    virtual void read(float* out, std::size_t frames) = 0;
};

}  // namespace engine
