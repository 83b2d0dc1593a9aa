/*
 * Simulates an ad SDK inside the game: it loads, shows, rewards and closes ads and reports each
 * step through events. A load waits in pending_ until it is due, completes in beginFrame and marks
 * a full-screen unit ready or an ad view loaded. Showing a full-screen ad fills showing_, blocks
 * the game's input and sound, and lasts until endShow clears it. Events are not raised inside the
 * call that causes them but queued by post() and delivered by beginFrame, so handlers run outside
 * the SDK's own state changes. AdScreen reads this state to draw it, and the counters per format
 * record loads, fills, shows and rewards.
 */
#include "services/ads/sdk/ad_sdk.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/assets/settings.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/registry/type_registry.h"
#include "services/ads/ad_settings.h"
#include "services/ads/sdk/ad_screen.h"

namespace services {

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::RewardedInterstitial:
            return "RewardedInterstitial";
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::MRec:
            return "MRec";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

const char* AdSdk::errorName(int code) {
    switch (code) {
        case kNoFill:
            return "NoFill";
        case kNoNetwork:
            return "NoNetwork";
        case kNotInitialized:
            return "NotInitialized";
        case kInvalidAdUnit:
            return "InvalidAdUnitId";
        case kDisplayFailed:
            return "DisplayFailed";
        case kAlreadyShowing:
            return "FullscreenAdAlreadyShowing";
    }
    return "Unspecified";
}

namespace {
AdError errorOf(int code) {
    return AdError{code, AdSdk::errorName(code)};
}
}  // namespace

namespace {
// A number setting of the SDK from 0 to `hi`, or `fallback` (reported when present but wrong).
float numberSetting(const char* path, int hi, float fallback) {
    const nlohmann::json* v = engine::Settings::find(path);
    if (!v) return fallback;
    // The type is tested first because converting JSON that is not a number throws. NaN fails both
    // comparisons, so it is reported as well.
    if (v->is_number() && v->get<double>() >= 0 && v->get<double>() <= hi) return v->get<float>();
    engine::Settings::report(path,
                             "expected a number from 0 to " + std::to_string(hi) + ", got " + v->dump());
    return fallback;
}
}  // namespace

// The settings are read once, when the subsystem is made; later changes go through setFill and
// setLatency.
AdSdk::AdSdk(engine::Game& game)
    : game_(game),
      fill_(numberSetting("adSdk.fill", 1, 1)),
      latency_(numberSetting("adSdk.latency", 60, 0.5f)),
      seed_(game.options().seed) {}

AdSdk::~AdSdk() = default;

AdSdk& AdSdk::of(engine::Game& game) {
    // Made on first use, so whoever asks first, a script through registerType included, gets the
    // same instance as everyone after.
    if (AdSdk* s = game.subsystem<AdSdk>()) return *s;
    return game.addSubsystem(std::make_unique<AdSdk>(game));
}

double AdSdk::now() const {
    // Load due times, the close delay and the reward countdown all use this one clock, so their
    // differences can be compared.
    return game_.clock().realTime();
}

void AdSdk::post(std::function<void()> event) {
    // Events run in the order they were posted, which is what keeps a reward ahead of the hidden
    // event of the same ad.
    queue_.push_back(std::move(event));
}

// --- Start-up ---

void AdSdk::setSdkKey(const std::string& key) {
    sdkKey_ = key;
}

void AdSdk::initialize() {
    // A repeated call while starting or started does nothing and raises no second event.
    if (initialized_ || initializing_) return;
    // The key is checked here and not in setSdkKey. After a failure both flags are still false, so
    // a later call with a valid key can succeed.
    if (!AdSettings::isSdkKey(sdkKey_)) {
        engine::Log::error("ad sdk: cannot initialize without a valid SDK key");
        return;
    }
    initializing_ = true;
    // Initialisation, like everything the SDK reports, completes on a later frame.
    post([this] {
        initializing_ = false;
        // Set before the event, so that a handler of initialized can load ads at once.
        initialized_ = true;
        initialized.raise(AdSdkConfiguration{"ZZ"});
    });
}

// --- Units ---

AdSdk::Unit& AdSdk::unit(AdFormat format, const std::string& adUnitId) {
    for (auto& [f, u] : units_)
        if (f == format && u.id == adUnitId) return u;
    // A unit is known by format and id together: the same id used for two formats gives two units
    // with separate states.
    units_.push_back({format, Unit{adUnitId}});
    return units_.back().second;
}

const AdSdk::Unit* AdSdk::findUnit(AdFormat format, const std::string& adUnitId) const {
    for (const auto& [f, u] : units_)
        if (f == format && u.id == adUnitId) return &u;
    // Unlike unit(), a lookup here adds nothing, so asking about an unknown unit leaves the list
    // as it was.
    return nullptr;
}

AdInfo AdSdk::info(AdFormat format, const std::string& adUnitId) const {
    return AdInfo{adUnitId, adFormatName(format), "House", "", 0.0};
}

void AdSdk::loadAd(AdFormat format, const std::string& adUnitId) {
    // Counts requests, including those that are refused or find the ad already loaded.
    ++counts_[static_cast<int>(format)].loads;
    if (!initialized_ || !AdSettings::isAdUnitId(adUnitId)) {
        int code = initialized_ ? kInvalidAdUnit : kNotInitialized;
        // The code is captured now, so the event reports the state at the time of the call even if
        // initialisation completes before it is delivered.
        post([this, format, adUnitId, code] { events(format).loadFailed.raise(adUnitId, errorOf(code)); });
        return;
    }
    Unit& u = unit(format, adUnitId);
    // The repeated request gets no event of its own; the load already under way reports once for
    // both.
    if (u.ready || u.loading) return;  // already loaded or on its way
    u.loading = true;
    // With a latency of 0.5, a load asked for at 10.0 completes in the first frame at or after
    // 10.5.
    pending_.push_back(PendingLoad{format, adUnitId, now() + latency_});
}

void AdSdk::completeLoad(const PendingLoad& load) {
    Unit& u = unit(load.format, load.adUnitId);
    // Cleared on failure too, otherwise loadAd would take the unit as still on its way and never
    // try again.
    u.loading = false;
    // One draw per completed load, from the run's seed: the same script fills the same loads.
    std::uint64_t h = (static_cast<std::uint64_t>(seed_) << 32) ^ (++draws_ * 0x9E3779B97F4A7C15ull);
    // Mixes seed and draw number into the upper bits, the only ones the draw uses.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    // The top 24 bits divided by 2^24 fit a float exactly and give 0 up to just below 1. So a fill
    // of 1 accepts every draw and a fill of 0 accepts none.
    float draw = static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
    int code = 0;
    // Being offline outranks the fill rate. The draw is already taken by then, so an offline load
    // uses up its place in the sequence.
    if (!game_.app().online())
        code = kNoNetwork;
    else if (draw >= fill_)
        code = kNoFill;
    AdFormat format = load.format;
    std::string id = load.adUnitId;
    if (code != 0) {
        post([this, format, id, code] { events(format).loadFailed.raise(id, errorOf(code)); });
        // An ad view that found nothing tries again by itself a while later.
        if (format == AdFormat::Banner || format == AdFormat::MRec) {
            // The retry counts as a load of its own and comes back through completeLoad, so it
            // repeats until the view fills, with a loadFailed event for each miss.
            ++counts_[static_cast<int>(format)].loads;
            pending_.push_back(PendingLoad{format, id, now() + kViewRetrySeconds});
        }
        return;
    }
    ++counts_[static_cast<int>(format)].fills;
    if (format == AdFormat::Banner || format == AdFormat::MRec) {
        View& v = format == AdFormat::Banner ? banner_ : mrec_;
        // The screen is not refreshed here: if the view was already shown, the screen exists and
        // its frame() picks the change up.
        v.loaded = true;
    } else {
        u.ready = true;
    }
    // Posted after the unit is marked, so a handler can show the ad straight away.
    post([this, format, id] { events(format).loaded.raise(id, info(format, id)); });
}

bool AdSdk::isAdReady(AdFormat format, const std::string& adUnitId) const {
    const Unit* u = findUnit(format, adUnitId);
    return u && u->ready;
}

void AdSdk::showAd(AdFormat format, const std::string& adUnitId) {
    // Null unless the unit is loaded; that test comes first below, so an unloaded unit reports
    // DisplayFailed even while another ad is up.
    Unit* u = isAdReady(format, adUnitId) ? &unit(format, adUnitId) : nullptr;
    int failure = 0;
    if (!u)
        failure = kDisplayFailed;
    else if (showing_)
        failure = kAlreadyShowing;
    else if (failNextDisplay_)
        failure = kDisplayFailed;
    if (failure) {
        // The forced failure lasts for one DisplayFailed result. A call refused because an ad is
        // up keeps it pending and leaves its own unit ready for another try.
        if (failure != kAlreadyShowing) failNextDisplay_ = false;
        // A unit that failed to display is spent.
        if (u && failure != kAlreadyShowing) u->ready = false;
        post([this, format, adUnitId, failure] {
            events(format).displayFailed.raise(adUnitId, errorOf(failure), info(format, adUnitId));
        });
        return;
    }
    // A load is good for one show; the unit must be loaded again before the next.
    u->ready = false;
    ++counts_[static_cast<int>(format)].shows;
    showing_ = std::make_unique<Showing>();
    showing_->format = format;
    showing_->adUnitId = adUnitId;
    // The start time for both the close delay and the reward countdown.
    showing_->since = now();
    blockGame(true);
    updateScreen();
    post([this, format, adUnitId] {
        AdInfo i = info(format, adUnitId);
        events(format).displayed.raise(adUnitId, i);
        events(format).revenuePaid.raise(adUnitId, i);
    });
}

std::string AdSdk::showing() const {
    return showing_ ? adFormatName(showing_->format) : "none";
}

void AdSdk::grantReward() {
    // One reward per showing, however often this is called.
    if (!showing_ || showing_->rewarded) return;
    // An interstitial never earns a reward, even when finish() ends it.
    if (showing_->format != AdFormat::Rewarded && showing_->format != AdFormat::RewardedInterstitial) return;
    showing_->rewarded = true;
    AdFormat format = showing_->format;
    // Copied because finish() clears showing_ right after this, before the event is delivered.
    std::string id = showing_->adUnitId;
    ++counts_[static_cast<int>(format)].rewards;
    post([this, format, id] {
        events(format).receivedReward.raise(id, AdReward{"coins", 1}, info(format, id));
    });
}

void AdSdk::endShow() {
    if (!showing_) return;
    AdFormat format = showing_->format;
    std::string id = showing_->adUnitId;
    // Format and id are copied above because this destroys them, and it must precede updateScreen,
    // which hides the layer only once showing_ is empty.
    showing_.reset();
    blockGame(false);
    updateScreen();
    post([this, format, id] { events(format).hidden.raise(id, info(format, id)); });
}

bool AdSdk::closable() const {
    // An interstitial's close button only appears after a few seconds; a rewarded video may be
    // closed at any time, and closing it early earns nothing.
    return showing_ &&
           (showing_->format != AdFormat::Interstitial || now() - showing_->since >= kCloseDelaySeconds);
}

void AdSdk::close() {
    // A press that comes too early on an interstitial is ignored, not remembered.
    if (closable()) endShow();
}

void AdSdk::finish() {
    if (!showing_) return;
    // Must come before endShow: it needs showing_, and its event has to be queued ahead of hidden.
    // The close delay does not apply here.
    grantReward();
    endShow();
}

void AdSdk::click() {
    if (!showing_) return;
    AdFormat format = showing_->format;
    std::string id = showing_->adUnitId;
    // The ad stays up after a click; only the event is queued.
    post([this, format, id] { events(format).clicked.raise(id, info(format, id)); });
}

void AdSdk::clickBanner() {
    if (!isAdViewVisible(AdFormat::Banner)) return;
    // The id is copied now, so a view made again under another id before delivery does not change
    // the event.
    post([this, id = banner_.adUnitId] {
        events(AdFormat::Banner).clicked.raise(id, info(AdFormat::Banner, id));
    });
}

void AdSdk::clickMRec() {
    if (!isAdViewVisible(AdFormat::MRec)) return;
    post([this, id = mrec_.adUnitId] { events(AdFormat::MRec).clicked.raise(id, info(AdFormat::MRec, id)); });
}

void AdSdk::setFill(float fill) {
    // Out-of-range values are clamped, 1.7 to 1 and -0.2 to 0. NaN would pass through clamp, so
    // anything not finite becomes 1.
    fill_ = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 1.0f;
}

void AdSdk::setLatency(float seconds) {
    // Has no upper limit, unlike the setting with its 60. It applies to later requests only,
    // because waiting loads already have their due time.
    latency_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.5f;
}

// --- Banner and MREC ---

void AdSdk::createAdView(AdFormat format, const std::string& adUnitId, AdViewPosition position) {
    // There is one view per format, so a second call for the same format replaces the id and
    // position of the first.
    View& v = format == AdFormat::Banner ? banner_ : mrec_;
    v.adUnitId = adUnitId;
    v.created = true;
    v.position = position;
    // An ad view loads as soon as it is made.
    ++counts_[static_cast<int>(format)].loads;
    if (!initialized_ || !AdSettings::isAdUnitId(adUnitId)) {
        int code = initialized_ ? kInvalidAdUnit : kNotInitialized;
        // Refused before any load is queued, so no retry follows, unlike a view whose load came
        // back empty.
        post([this, format, adUnitId, code] { events(format).loadFailed.raise(adUnitId, errorOf(code)); });
        return;
    }
    pending_.push_back(PendingLoad{format, adUnitId, now() + latency_});
}

void AdSdk::setAdViewBackgroundColor(AdFormat format, const std::string&, engine::Color color) {
    (format == AdFormat::Banner ? banner_ : mrec_).background = color;
}

void AdSdk::showAdView(AdFormat format, const std::string& adUnitId) {
    View& v = format == AdFormat::Banner ? banner_ : mrec_;
    // Ignored until createAdView has run, and for any id other than the view's current one.
    if (!v.created || v.adUnitId != adUnitId) return;
    // Counted only on the change from hidden to shown, whether or not the view has loaded yet.
    if (!v.visible) ++counts_[static_cast<int>(format)].shows;
    v.visible = true;
    updateScreen();
}

void AdSdk::hideAdView(AdFormat format, const std::string& adUnitId) {
    View& v = format == AdFormat::Banner ? banner_ : mrec_;
    if (v.adUnitId != adUnitId) return;
    // The loaded state is kept, so showing the view again needs no new load.
    v.visible = false;
    updateScreen();
}

bool AdSdk::isAdViewVisible(AdFormat format) const {
    const View& v = format == AdFormat::Banner ? banner_ : mrec_;
    // Both are needed and can come in either order: a view shown before its load appears once the
    // load fills.
    return v.visible && v.loaded;
}

// --- The frame ---

void AdSdk::animate(engine::Scene&) {
    // At the end of the frame, once the game has had its turn (reading nothing, interrupted):
    // the key that closes the ad never reaches the game, which reads input again next frame.
    const engine::Input& in = engine::Input::of(game_);
    // Follows the same rule as the close button. These are read from the device because blockGame
    // has interrupted the ordinary input, and closing a rewarded ad this way early gives no
    // reward.
    if (closable() && (in.deviceButtonUp("Back") || in.deviceButtonUp("UiSubmit"))) endShow();
}

void AdSdk::beginFrame(engine::Game&) {
    // Loads that have come due complete now; their events join the queue behind the ones
    // already waiting, and everything queued before this frame is delivered.
    double t = now();
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].due <= t) {
            // Copied before the erase, which would invalidate a reference, and because
            // completeLoad may append a retry to this same list. The index stays put, as the next
            // load moves into the gap.
            PendingLoad done = pending_[i];
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            completeLoad(done);
        } else {
            ++i;
        }
    }
    // A rewarded ad that has run its full length is rewarded and closed here without a press; an
    // interstitial stays until it is closed.
    if (showing_ && showing_->format != AdFormat::Interstitial && !showing_->rewarded &&
        t - showing_->since >= kRewardedSeconds)
        finish();
    // The count is fixed before delivery: of three queued events, if the second posts another,
    // three run now and the new one waits for the next frame. Handlers that keep posting therefore
    // cannot hold up the frame.
    size_t n = queue_.size();
    for (size_t i = 0; i < n && !queue_.empty(); ++i) {
        std::function<void()> e = std::move(queue_.front());
        // Removed before the call, since the handler may post to the queue while it runs.
        queue_.pop_front();
        e();
    }
}

AdScreen* AdSdk::screen() {
    if (!screen_) screen_ = &AdScreen::create(game_.scene());
    return screen_.get();
}

void AdSdk::updateScreen() {
    // Nothing to draw until the first ad view or full-screen ad comes up.
    if (!screen_ && !showing_ && !banner_.visible && !mrec_.visible) return;
    // Refreshes at once, so that showing or hiding does not wait for the screen's next frame().
    screen()->refresh(*this);
}

void AdSdk::blockGame(bool block) {
    // A full-screen ad covers the app as a view of the device's own would: no input, no sound.
    engine::Input::of(game_).setInterrupted(block);
    if (engine::AudioSystem* audio = game_.subsystem<engine::AudioSystem>()) {
        // Remembers whether the game had paused its own sound, so that closing the ad leaves it
        // paused. Blocking and unblocking must alternate: a second block would record the ad's
        // pause as the game's. showAd ensures this by refusing while an ad is up.
        if (block) audioWasPaused_ = audio->isPaused();
        audio->setPaused(block || audioWasPaused_);
    }
}

void AdSdk::registerType() {
    // The name under which the bindings in AdScreen find these methods. A property with a null
    // setter is read-only.
    engine::Registry::instance().addStatic<AdSdk>(
        "AdSdk", [](engine::Game& g) { return &AdSdk::of(g); },
        [](engine::TypeBuilder<AdSdk>& t) {
            t.property<float>(
                 "fill", [](const AdSdk& s) { return s.fill(); }, [](AdSdk& s, float v) { s.setFill(v); })
                .property<float>(
                    "latency", [](const AdSdk& s) { return s.latency(); },
                    [](AdSdk& s, float v) { s.setLatency(v); })
                .property<std::string>(
                    "showing", [](const AdSdk& s) { return s.showing(); }, nullptr)
                .property<bool>(
                    "initialized", [](const AdSdk& s) { return s.isInitialized(); }, nullptr)
                .property<bool>(
                    "hasUserConsent", [](const AdSdk& s) { return s.hasUserConsent(); }, nullptr)
                .property<bool>(
                    "doNotSell", [](const AdSdk& s) { return s.doNotSell(); }, nullptr)
                .property<bool>(
                    "isAgeRestrictedUser", [](const AdSdk& s) { return s.isAgeRestrictedUser(); }, nullptr)
                .property<bool>(
                    "bannerVisible", [](const AdSdk& s) { return s.isAdViewVisible(AdFormat::Banner); },
                    nullptr)
                .property<bool>(
                    "mrecVisible", [](const AdSdk& s) { return s.isAdViewVisible(AdFormat::MRec); }, nullptr);
            // The position in this list is cast to AdFormat, so the order must match the values of
            // that enumeration.
            const char* prefixes[] = {"interstitial", "rewarded", "rewardedInterstitial", "banner", "mrec"};
            for (int f = 0; f < kAdFormatCount; ++f) {
                // A deque does not move its elements when it grows, so the pointers handed out
                // below stay valid; a vector could move the strings. Static, because the fields
                // outlive this function.
                static std::deque<std::string> names;  // read-only fields keep a pointer to their name
                auto add = [&](const char* what, int Counts::*member) {
                    // Joins prefix and counter into names such as "interstitialLoads" and
                    // "mrecRewards".
                    names.push_back(std::string(prefixes[f]) + what);
                    t.property<int>(
                        names.back().c_str(),
                        [f, member](const AdSdk& s) { return s.counts(static_cast<AdFormat>(f)).*member; },
                        nullptr);
                };
                add("Loads", &Counts::loads);
                add("Fills", &Counts::fills);
                add("Shows", &Counts::shows);
                add("Rewards", &Counts::rewards);
            }
            t.method("close", &AdSdk::close)
                .method("click", &AdSdk::click)
                .method("clickBanner", &AdSdk::clickBanner)
                .method("clickMRec", &AdSdk::clickMRec)
                .method("finish", &AdSdk::finish)
                .method("failDisplay", &AdSdk::failDisplay);
        });
}

}  // namespace services
