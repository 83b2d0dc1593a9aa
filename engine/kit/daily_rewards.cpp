/*
 * Runs a weekly calendar of rewards from two stored numbers, the calendar day of the last claim
 * and its place in the week; what is due follows from them and today's local date. A claim stores
 * both, tells the subscribers which day to pay, saves and repaints the window. At the start the
 * window is hidden, and a delayed call wakes the listeners and shows it if something is due. The
 * current calendar and the replaceable clock are shared by the whole process.
 */
#include "engine/kit/daily_rewards.h"

#include <string>

#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"
#include "engine/ui/picture.h"

namespace engine {
namespace {

Ref<DailyRewards>& live() {
    static Ref<DailyRewards> r;
    return r;
}

// While this is empty, today() uses the system time.
std::function<std::time_t()>& clockSource() {
    static std::function<std::time_t()> now;
    return now;
}

// Days from 1 January 1970 of a date in the proleptic Gregorian calendar.
long daysFromCivil(long y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The fraction gives the days before the month, counted from March: April gives (153 + 2) / 5
    // = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1 January 1970 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<long>(doe) - 719468;
}

}  // namespace

DailyRewards::~DailyRewards() {
    // A newer calendar may already have taken the place, and an old one going away must not clear
    // it.
    if (live().get() == this) live() = nullptr;
}

DailyRewards* DailyRewards::instance() {
    return live().get();
}

void DailyRewards::setClock(std::function<std::time_t()> now) {
    clockSource() = std::move(now);
}

// Counts calendar dates, not spans of 24 hours, so 23:59 and 00:01 local time fall on different
// days. tm_year starts at 1900 and tm_mon at 0.
long DailyRewards::localDay(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return daysFromCivil(local.tm_year + 1900L, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
}

long DailyRewards::today() const {
    const auto& now = clockSource();
    return localDay(now ? now() : std::time(nullptr));
}

int DailyRewards::subscribe(std::function<void(int)> handler) {
    // The handle is stored first and advanced on return, so the caller gets the number that
    // unsubscribe looks for.
    handlers_.push_back({nextHandle_, std::move(handler)});
    return nextHandle_++;
}

void DailyRewards::unsubscribe(int handle) {
    std::erase_if(handlers_, [&](const Handler& h) { return h.handle == handle; });
}

DailyReward DailyRewards::reward(int day) const {
    // Days count from 1; one outside the week or past the end of amounts yields a default reward.
    if (day < 1 || day > kDays || day > static_cast<int>(amounts.size())) return {};
    return {unit, amounts[static_cast<size_t>(day - 1)], picture};
}

bool DailyRewards::canClaim() const {
    const PreferenceStore& prefs = game().prefs();
    if (!prefs.has(kLastDayKey)) return true;
    // Must be later than the stored day, so a clock set back to an earlier date opens no claim.
    return today() > prefs.getInt(kLastDayKey);
}

int DailyRewards::dayToClaim() const {
    const PreferenceStore& prefs = game().prefs();
    if (!prefs.has(kLastDayKey)) return 1;
    const int last = prefs.getInt(kWeekDayKey, 0);
    // Only the very next calendar day carries the week on; a gap starts it again.
    if (today() != prefs.getInt(kLastDayKey) + 1L || last < 1 || last >= kDays) return 1;
    // Last claimed on day number 100 as week day 3, then 101 gives 4 and 102 gives 1. A finished
    // week also starts again at 1.
    return last + 1;
}

bool DailyRewards::claim() {
    if (!canClaim()) {
        Log::info("Daily reward: already claimed today");
        return false;
    }
    // Refused before anything is stored, so the day stays open until there is a handler to pay it.
    if (handlers_.empty()) {
        Log::info("Daily reward: nobody to pay the claim yet");
        return false;
    }
    // Has to be read before the writes below: once today is stored as the last day, dayToClaim
    // returns 1.
    const int day = dayToClaim();
    PreferenceStore& prefs = game().prefs();
    // Stored before the handlers run, so one that calls claim again is refused.
    prefs.setInt(kLastDayKey, static_cast<int>(today()));
    prefs.setInt(kWeekDayKey, day);
    // A handler may unsubscribe (or subscribe) while being told.
    const std::vector<Handler> told = handlers_;
    for (const Handler& h : told) h.fn(day);
    // Saved after the handlers, so preferences they set in this store are included.
    prefs.save();
    if (SceneObject* b = claimButton.get()) b->setActive(false);
    refreshWindow();
    return true;
}

void DailyRewards::refreshWindow() {
    // Days of this week already claimed, then the one to claim (none once today is claimed).
    const bool due = canClaim();
    // With day 4 due, three tiles are claimed and the fourth is next; after the claim four are
    // claimed and next is 0, which matches no tile.
    const int claimed = due ? dayToClaim() - 1 : game().prefs().getInt(kWeekDayKey, 0);
    const int next = due ? claimed + 1 : 0;
    for (size_t i = 0; i < dayTexts.size(); ++i)
        if (Label* l = dayTexts[i].get())
            l->text = "Day " + std::to_string(i + 1) + "\n" +
                      std::to_string(reward(static_cast<int>(i + 1)).amount);
    for (size_t i = 0; i < dayTiles.size(); ++i)
        if (Picture* p = dayTiles[i].get()) {
            const int day = static_cast<int>(i + 1);
            p->color = day <= claimed ? claimedColor : day == next ? todayColor : comingColor;
        }
}

void DailyRewards::hideWindow() {
    if (SceneObject* w = window.get()) w->setActive(false);
}

void DailyRewards::enableListeners() {
    for (const Ref<SceneObject>& ref : enableAfterWake)
        if (SceneObject* o = ref.get())
            for (Component* c : o->getComponents<Component>())
                if (!c->isEnabled()) c->setEnabled(true);
    // The window stays hidden when today is already claimed.
    if (SceneObject* w = window.get(); w && canClaim()) {
        w->setActive(true);
        refreshWindow();
    }
}

void DailyRewards::created() {
    // The newest wins: a scene loading in builds its calendar while the old one still lives.
    live() = this;
}

void DailyRewards::started() {
    // The window comes up with its listeners, so no claim is pressed before anyone can pay it.
    if (SceneObject* w = window.get()) w->setActive(false);
    // The call is made by name, so the string has to match the method registered in reflect.
    callLater("enableListeners", enableDelay);
}

void DailyRewards::reflect(TypeBuilder<DailyRewards>& t) {
    t.field("amounts", &DailyRewards::amounts)
        .field("unit", &DailyRewards::unit)
        .field("picture", &DailyRewards::picture)
        .field("window", &DailyRewards::window)
        .field("claimButton", &DailyRewards::claimButton)
        .field("dayTexts", &DailyRewards::dayTexts)
        .field("dayTiles", &DailyRewards::dayTiles)
        .field("claimedColor", &DailyRewards::claimedColor)
        .field("todayColor", &DailyRewards::todayColor)
        .field("comingColor", &DailyRewards::comingColor)
        .field("enableAfterWake", &DailyRewards::enableAfterWake)
        .field("enableDelay", &DailyRewards::enableDelay)
        .property<bool>(
            "canClaim", [](const DailyRewards& d) { return d.canClaim(); }, nullptr)
        .property<int>(
            "dayToClaim", [](const DailyRewards& d) { return d.dayToClaim(); }, nullptr)
        .method("claim", &DailyRewards::claim)
        .method("hideWindow", &DailyRewards::hideWindow)
        .method("enableListeners", &DailyRewards::enableListeners);
}

void registerDailyRewardsTypes() {
    Registry::instance().add<DailyRewards>("DailyRewards");
}

}  // namespace engine
