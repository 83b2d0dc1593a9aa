#pragma once
// The records screen ("Records"), reached from the main menu and from level selection: the
// player's shots fired, hits, accuracy, head shots, innocents hit, the longest hit in metres with
// its level and a "watch" link to the attempt it was made in, the levels at three stars, the time
// played and each level's best score. The records are the ones AttemptRecorder keeps (see
// docs/replays.md); the three-star levels come from the saved stars of level selection. Back
// returns to the screen it was opened from; watching comes back here.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {
class AudioSource;
class Button;
class Label;
}  // namespace engine

namespace game {

class RecordsScreen : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> btnSound;
    engine::Ref<engine::Label> shotsText;
    engine::Ref<engine::Label> hitsText;
    engine::Ref<engine::Label> accuracyText;
    engine::Ref<engine::Label> headShotsText;
    engine::Ref<engine::Label> innocentsText;
    engine::Ref<engine::Label> longestHitText;
    engine::Ref<engine::Label> threeStarsText;
    engine::Ref<engine::Label> timeText;
    // One per level, in level order: its best score, or "-" before its first completion.
    std::vector<engine::Ref<engine::Label>> bestScores;
    // Watches the longest hit's attempt; not pressable without one (or when its file is gone).
    engine::Ref<engine::Button> watchButton;

    // Leaves `from` (the scene called `scene`) for the records.
    static void open(engine::Component& from, const std::string& scene);
    void back();
    void watchLongestHit();

    void started() override;
    static void reflect(engine::TypeBuilder<RecordsScreen>& t);

  private:
    static inline std::string openedFrom_;
};

}  // namespace game
