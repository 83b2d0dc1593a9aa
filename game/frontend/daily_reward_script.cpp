/*
 * Credits the coin balance when a daily prize is claimed, holding a calendar subscription from
 * enabled until disabled or destruction.
 */
#include "game/frontend/daily_reward_script.h"

#include <string>

#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/kit/daily_rewards.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"
#include "game/state/game_constants.h"

namespace game {

using namespace engine;

void DailyRewardScript::enabled() {
    // A held subscription is kept, so a repeated call does not make one claim pay twice.
    if (subscription_) return;
    if (DailyRewards* calendar = DailyRewards::instance())
        subscription_ = calendar->subscribe([this](int day) { OnClaimPrizeDailyRewards(day); });
}

void DailyRewardScript::disabled() {
    leave();
}

DailyRewardScript::~DailyRewardScript() {
    leave();
}

// The callback captures this, so it must be gone before the object is. Clearing the number makes a
// second call, from disabled and then the destructor, do nothing.
void DailyRewardScript::leave() {
    if (!subscription_) return;
    if (DailyRewards* calendar = DailyRewards::instance()) calendar->unsubscribe(subscription_);
    subscription_ = 0;
}

void DailyRewardScript::OnClaimPrizeDailyRewards(int day) {
    DailyReward reward;
    if (DailyRewards* calendar = DailyRewards::instance()) reward = calendar->reward(day);
    Log::info(reward.unit);
    Log::info(std::to_string(reward.amount));
    PreferenceStore& prefs = game().prefs();
    // Stops at the top of int instead of wrapping to a negative balance; 100 coins and a reward of
    // 50 give 150.
    const int balance = saturatingAdd(prefs.getInt(GameConstants::currency, 0), reward.amount);
    prefs.setInt(GameConstants::currency, balance);
    if (Label* l = cash.get()) l->text = std::to_string(balance);
    prefs.save();
}

void DailyRewardScript::reflect(TypeBuilder<DailyRewardScript>& t) {
    t.field("cash", &DailyRewardScript::cash)
        .method("OnClaimPrizeDailyRewards", &DailyRewardScript::OnClaimPrizeDailyRewards);
}

}  // namespace game
