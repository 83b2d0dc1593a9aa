#pragma once
// Pays the daily reward into the coin balance: while enabled it listens to the calendar's claim
// event and credits the claimed day's amount to "currency" (every reward is paid in coins).

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace engine {
class Label;
}

namespace game {

class DailyRewardScript : public engine::Component {
  public:
    engine::Ref<engine::Label> cash;

    void OnClaimPrizeDailyRewards(int day);

    void enabled() override;
    void disabled() override;
    ~DailyRewardScript() override;
    static void reflect(engine::TypeBuilder<DailyRewardScript>& t);

  private:
    void leave();
    int subscription_ = 0;
};

}  // namespace game
