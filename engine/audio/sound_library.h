#pragma once
// The game's sounds, synthesized rather than recorded so the repository holds no binary audio:
// a shot for each rifle, the bolt and reload, spent cases, hits, a click, star chimes, a
// celebration and the music loop. Each is made once per run, the first time it is asked for
// or at start-up in the background.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

class SoundLibrary {
  public:
    // Every name the library can make.
    static const std::vector<std::string>& names();
    // The sound called `name`, made on first use and kept; null when the library has no such
    // sound.
    static std::shared_ptr<const AudioClip> get(std::string_view name);
    // A freshly made copy, kept by no one (measuring the synthesis).
    static std::shared_ptr<const AudioClip> make(std::string_view name);
    // Starts making every sound on a few worker threads and returns at once (start-up, while
    // the window opens), so none is made in the middle of play; get() waits for a sound still
    // being made.
    static void makeAllInBackground();
};

}  // namespace engine
