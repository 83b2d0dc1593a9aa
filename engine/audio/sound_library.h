#pragma once
// The game's sounds, synthesized rather than recorded so the repository holds no binary audio:
// a shot for each rifle, the bolt and reload, spent cases, hits, a click, star chimes, a
// celebration, the music loop and the ambience of each scenery set (streamed: see Ambience). Each is made
// once per run, when its samples are first needed; asking is safe from any thread (a run with sound makes
// them all on a thread of its own).

#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

class SoundLibrary {
  public:
    // Every name the library can make.
    static const std::vector<std::string>& names();
    // The sound called `name`, kept for the run and made when its samples are first asked for;
    // null when the library has no such sound. Whoever asks for samples another thread is making
    // waits for those.
    static std::shared_ptr<const AudioClip> get(std::string_view name);
    // A freshly made copy, kept by no one (measuring the synthesis).
    static std::shared_ptr<const AudioClip> make(std::string_view name);
    // Makes every sound not made yet, so none is made in the middle of play; stops between two
    // sounds when `stop` is requested.
    static void makeAll(std::stop_token stop = {});
};

}  // namespace engine
