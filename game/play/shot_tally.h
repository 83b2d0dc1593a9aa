#pragma once
// What the level's shots have struck: every hit that counts (a scoring hit, a head shot, a kill,
// an innocent), how far each flew, and the longest. The supervisor keeps one per level and closes
// it when the level ends, so a stray hit afterwards changes nothing on the result panel; the hit
// marker, the result panels and the player's records read it.

#include <optional>

namespace engine {
class Scene;
}

namespace game {

class ShotTally {
  public:
    struct Hit {
        float metres = 0;  // from where the shot was fired to where it struck; 0: not known
        bool target = false;
        bool head = false;
        bool kill = false;
        bool innocent = false;
        long long frame = 0;  // the frame it was made in
        int number = 0;       // counted from 1, so a reader can tell a new hit from one it has seen
    };

    enum class Struck {
        Target,    // a part that scores, or a character's body that takes the damage
        Head,      // a character's head, whether it scores or stops the bullet
        Innocent,  // a bystander
    };
    // A hit fired from `metres` away (where the shot left the rifle to where it struck).
    void hit(Struck what, float metres, long long frame);
    // A character died: the hit that killed it was made this frame, or (a blast, a fall) none.
    void killed(long long frame);
    // The level has ended: nothing more is counted.
    void close() { closed_ = true; }
    bool closed() const { return closed_; }

    // The latest hit, merged with everything else the same frame brought (a head shot that
    // kills is one hit, both head and kill).
    std::optional<Hit> last() const { return last_; }
    // Hits on targets and heads (one per frame, however many parts a shot passed through).
    int hits() const { return hits_; }
    int headShots() const { return headShots_; }
    int kills() const { return kills_; }
    int innocents() const { return innocents_; }
    // Metres of the longest hit that was not an innocent; 0 before there is one.
    float longestHit() const { return longest_; }

    // The tally of the scene's supervisor; null without one.
    static ShotTally* of(engine::Scene& scene);

  private:
    // The hit of `frame`: the latest when made in that frame, else a new one.
    Hit& hitOf(long long frame);

    std::optional<Hit> last_;
    int hits_ = 0, headShots_ = 0, kills_ = 0, innocents_ = 0;
    float longest_ = 0;
    bool closed_ = false;
};

}  // namespace game
