#pragma once
// A seven-day calendar of rewards. `enableDelay` seconds after its scene starts it enables the
// game's listeners and, when a reward can be claimed, shows its window (the calendar, with the
// day to claim picked out); claim() pays that day by telling every subscriber, who credits it. One claim per
// calendar day of the local clock:
//   - the first claim, and a claim on the day after the last one, take the next day of the week
//     (after day 7 the week starts again at day 1);
//   - a missed calendar day restarts the week at day 1;
//   - a clock set back before the last claim's day claims nothing until that day has passed.
// The last claim's day and week day are saved in the preference store. claim() writes them
// before the subscribers run, and the subscribers save the store after crediting, so the credit
// and the record reach the disk in the same write: a kill can neither pay a day twice nor lose a
// paid one. Subscribers are told only by claim(); with none listening, nothing is claimed.

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/texture.h"

namespace engine {

class Label;
class Picture;

// What one day of the calendar gives.
struct DailyReward {
    std::string unit;
    int amount = 0;
    Asset<Texture> picture;
};

class DailyRewards : public Component {
  public:
    static constexpr int kDays = 7;

    // The reward of day 1 to 7, in that order.
    std::vector<int> amounts = {100, 150, 200, 300, 400, 600, 1000};
    std::string unit = "Coins";
    Asset<Texture> picture;
    // Shown with the listeners when a reward can be claimed; its claim button is hidden by a claim,
    // which leaves the window up with the day marked as claimed until the player closes it.
    Ref<SceneObject> window;
    Ref<SceneObject> claimButton;
    // The calendar's tiles: a text and a picture per day, day 1 first.
    std::vector<Ref<Label>> dayTexts;
    std::vector<Ref<Picture>> dayTiles;
    Color claimedColor{0.22f, 0.45f, 0.28f, 0.95f};
    Color todayColor{0.95f, 0.68f, 0.16f, 1};
    Color comingColor{0.16f, 0.19f, 0.25f, 0.95f};
    // The disabled components on these objects are enabled `enableDelay` seconds after the
    // scene starts (the game's listeners, which subscribe when enabled); the window comes then.
    std::vector<Ref<SceneObject>> enableAfterWake;
    float enableDelay = 1;

    // Saved keys.
    static inline const std::string kLastDayKey = "dailyRewardLastDay";
    static inline const std::string kWeekDayKey = "dailyRewardWeekDay";

    ~DailyRewards() override;

    // The live calendar (the one made last), if any.
    static DailyRewards* instance();

    // The claim event: `day` is the week day claimed, 1 to 7. Returns a handle for unsubscribe().
    int subscribe(std::function<void(int day)> handler);
    void unsubscribe(int handle);
    size_t subscriberCount() const { return handlers_.size(); }

    // The reward of week day `day` (1 to 7); an empty record outside.
    DailyReward reward(int day) const;
    bool canClaim() const;
    // The week day a claim made now would take.
    int dayToClaim() const;
    // Claims today's reward; false, with nothing changed, when none can be claimed.
    bool claim();
    // Fills the calendar's tiles for today.
    void refreshWindow();
    void hideWindow();
    void enableListeners();

    // The local calendar day of a moment, counted from 1 January 1970.
    static long localDay(std::time_t t);
    // What "now" is, for every calendar; empty: the system clock.
    static void setClock(std::function<std::time_t()> now);

    void created() override;
    void started() override;
    static void reflect(TypeBuilder<DailyRewards>& t);

  private:
    long today() const;
    struct Handler {
        int handle;
        std::function<void(int)> fn;
    };
    std::vector<Handler> handlers_;
    int nextHandle_ = 1;
};

void registerDailyRewardsTypes();

}  // namespace engine
