#pragma once
// The game's sounds, synthesized rather than recorded so the repository holds no binary audio:
// a shot for each rifle, the bolt and reload, spent cases, hits, a blast, a click, star chimes, a
// celebration, and, made as they play, the music and the ambience of each scenery set (see
// Music and Ambience). Each sound is made once per run: in a run with a sound device as soon as
// a scene that names it loads, on a thread of its own; otherwise when first played. Asking is
// safe from any thread.

#include <functional>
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
    // The sound called `name`, kept for the run and made when its samples are first asked for;
    // null when the library has no such sound. Whoever asks for samples another thread is making
    // waits for those.
    static std::shared_ptr<const AudioClip> get(std::string_view name);
    // A freshly made copy, kept by no one (measuring the synthesis).
    static std::shared_ptr<const AudioClip> make(std::string_view name);
    // Where the sounds a scene names are sent as it loads, to be made before they are played (a
    // run with a sound device sets one; without, each sound is made when first played). Empty
    // to stop; setting waits for no one.
    using Preparer = std::function<void(std::shared_ptr<const AudioClip>)>;
    static void setPreparer(Preparer preparer);
    // Hands `clip` to the preparer, if there is one.
    static void prepare(const std::shared_ptr<const AudioClip>& clip);
};

}  // namespace engine
