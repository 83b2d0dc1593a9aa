// Our ad SDK: when its events arrive, what fills, what a full-screen ad does to the game under
// it, and the checks on its settings.

#include <gtest/gtest.h>

#include "engine/assets/settings.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "services/ads/ad_settings.h"
#include "services/ads/sdk/ad_sdk.h"
#include "tests/support/test_env.h"

using services::AdError;
using services::AdFormat;
using services::AdInfo;
using services::AdSdk;

namespace {

// Sixteen lowercase hexadecimal digits, the form AdSettings accepts for an ad unit id. Several
// formats can use this one id in a test because loads, shows and counts are asked for by format as
// well.
const std::string kUnit = "0123456789abcdef";

// An initialised SDK with no latency, counting the events of the interstitial.
struct Sdk {
    // The frame after initialize() lets the start-up event go by before any handler is attached,
    // so a test begins with nothing pending. The handlers capture this, so an Sdk has to stay
    // where it was constructed: a copy or a move would leave them counting into the old object.
    explicit Sdk(std::uint32_t seed = 1) : t(seed) {
        sdk.setLatency(0);
        sdk.setSdkKey(std::string(86, 'k'));
        sdk.initialize();
        t.frames(1);
        auto& e = sdk.events(AdFormat::Interstitial);
        e.loaded += [this](const std::string&, const AdInfo&) { ++loaded; };
        e.loadFailed += [this](const std::string&, const AdError& err) { failures.push_back(err.name); };
        e.displayFailed += [this](const std::string&, const AdError& err, const AdInfo&) {
            displayFailures.push_back(err.name);
        };
        e.hidden += [this](const std::string&, const AdInfo&) { ++hidden; };
    }
    // Declared before sdk because members are initialised in declaration order and sdk is taken
    // from this game.
    testing_support::TestGame t;
    AdSdk& sdk = AdSdk::of(t.game());
    // Only interstitial events are counted here. A test that loads a rewarded ad or a banner
    // through this struct leaves these numbers alone and has to subscribe for itself.
    int loaded = 0, hidden = 0;
    std::vector<std::string> failures, displayFailures;
};

// Each call is checked twice, straight after it returns and again one frame later. Latency is
// zero, so the frame boundary is the only thing that can hold an event back.
TEST(AdSdk, EventsArriveAtTheStartOfALaterFrameNeverInsideTheCall) {
    testing_support::TestGame t;
    AdSdk& sdk = AdSdk::of(t.game());
    sdk.setLatency(0);
    bool started = false;
    sdk.initialized += [&](const services::AdSdkConfiguration&) { started = true; };
    sdk.setSdkKey(std::string(86, 'k'));
    sdk.initialize();
    EXPECT_FALSE(started);
    t.frames(1);
    EXPECT_TRUE(started);
    int loaded = 0;
    sdk.events(AdFormat::Interstitial).loaded += [&](const std::string& id, const AdInfo& info) {
        EXPECT_EQ(id, kUnit);
        EXPECT_EQ(info.adUnitId, kUnit);
        ++loaded;
    };
    sdk.loadAd(AdFormat::Interstitial, kUnit);
    EXPECT_EQ(loaded, 0);
    t.frames(1);
    EXPECT_EQ(loaded, 1);
    sdk.showAd(AdFormat::Interstitial, kUnit);
    // The ad is up as soon as showAd() returns, with no frame run in between. State changes inside
    // the call; only the events about it wait.
    EXPECT_EQ(sdk.showing(), "Interstitial");
}

TEST(AdSdk, ALoadCompletesAfterItsLatencyOfRealTime) {
    Sdk s;
    s.sdk.setLatency(0.5f);
    // With the game clock stopped, a load timed in game time would never finish, so the completion
    // below has to come from real time.
    s.t.game().clock().setScale(0);
    s.sdk.loadAd(AdFormat::Interstitial, kUnit);
    s.t.frames(27);  // 0.45 s
    EXPECT_EQ(s.loaded, 0);
    // Tells a load that is still waiting from one that was dropped or has failed, either of which
    // would also leave loaded at 0.
    EXPECT_EQ(s.sdk.loadsInFlight(), 1u);
    // 27 + 6 = 33 frames, or 0.55 s at 60 frames a second, which is past the 0.5 s latency.
    s.t.frames(6);
    EXPECT_EQ(s.loaded, 1);
}

TEST(AdSdk, TheFillRateDecidesFromTheRunsSeedAndNothingFillsOffline) {
    struct Case {
        float fill;
        bool online;
        // Inclusive bounds on the fills out of 100 loads. At a fill of 0.5 the expected count is
        // 50 with a standard deviation of 5, so 30 to 70 allows four deviations either way. The
        // seed is fixed, so a count that passes once keeps passing.
        int minFills, maxFills;
        const char* error;
    };
    const Case cases[] = {{1, true, 100, 100, ""},
                          {0, true, 0, 0, "NoFill"},
                          {0.5f, true, 30, 70, "NoFill"},
                          {1, false, 0, 0, "NoNetwork"}};
    for (const Case& c : cases) {
        // Plays 100 loads in a new game with the given seed and returns one letter for each, 'y'
        // for a fill and 'n' for none. The bounds are checked inside, so they hold for both runs
        // that are compared below.
        auto outcomes = [&](std::uint32_t seed) {
            Sdk s(seed);
            s.sdk.setFill(c.fill);
            s.t.game().app().setOnline(c.online);
            std::string seen;
            for (int i = 0; i < 100; ++i) {
                s.sdk.loadAd(AdFormat::Interstitial, kUnit);
                s.t.frames(1);
                seen += s.sdk.isAdReady(AdFormat::Interstitial, kUnit) ? 'y' : 'n';
                // A filled ad is used up before the next load. Left ready, it would make the
                // following rounds read 'y' whatever their own loads did.
                if (s.sdk.isAdReady(AdFormat::Interstitial, kUnit)) {
                    s.sdk.showAd(AdFormat::Interstitial, kUnit);
                    s.sdk.finish();
                }
            }
            EXPECT_GE(s.loaded, c.minFills) << c.fill;
            EXPECT_LE(s.loaded, c.maxFills) << c.fill;
            for (const std::string& e : s.failures) EXPECT_EQ(e, c.error) << c.fill;
            return seen;
        };
        // Comparing the whole strings checks which loads filled, not just how many: "yn" and "ny"
        // have equal counts but would fail here.
        EXPECT_EQ(outcomes(7), outcomes(7)) << "the same seed fills the same loads";
    }
}

TEST(AdSdk, AnInterstitialClosesOnlyByItsButtonAfterThreeSeconds) {
    Sdk s;
    engine::AudioSystem& audio = engine::AudioSystem::of(s.t.game());
    engine::Input& input = engine::Input::of(s.t.game());
    // Held down for the whole test. It reads false under the ad and true again after it without a
    // new press, which shows that the ad hides the input and does not clear it.
    input.setButton("Fire1", true);
    s.sdk.loadAd(AdFormat::Interstitial, kUnit);
    s.t.frames(1);
    s.sdk.showAd(AdFormat::Interstitial, kUnit);
    s.t.frames(1);
    // The game under the ad hears and feels nothing.
    EXPECT_TRUE(audio.isPaused());
    EXPECT_FALSE(input.getButton("Fire1"));
    // The close button exists from the start and is merely inactive, so the pointer can be fetched
    // now and used again once the button has appeared.
    engine::SceneObject* close = s.t.game().scene().find("AdSdk/FullScreen/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->activeInHierarchy());
    s.sdk.close();  // no button yet: the player cannot close it
    EXPECT_EQ(s.sdk.showing(), "Interstitial");
    // With the frame already run since showAd() this makes 181 frames, just over three seconds.
    s.t.frames(60 * 3);
    ASSERT_TRUE(close->activeInHierarchy());
    EXPECT_TRUE(close->getComponent<engine::Button>()->click());
    EXPECT_EQ(s.sdk.showing(), "none");
    EXPECT_FALSE(audio.isPaused());
    EXPECT_TRUE(input.getButton("Fire1"));
    // Sound, input and showing() are back as soon as the click returns, while the hidden event
    // still waits for the next frame. A handler of that event therefore runs with the game already
    // restored.
    EXPECT_EQ(s.hidden, 0);
    s.t.frames(1);
    EXPECT_EQ(s.hidden, 1);
}

TEST(AdSdk, EscapeEnterOrBCloseAFullScreenAdOnceItsCloseButtonIsUp) {
    struct Case {
        AdFormat format;
        const char* key;
        // The key goes down after this many frames and is held for one more. 60 * 3 + 5 = 185
        // frames is about 3.08 s, just past the interstitial's three seconds, and 30 frames is
        // half a second, well short of them.
        int framesBefore;  // until the key is let go
        bool closes;
    };
    const Case cases[] = {
        {AdFormat::Interstitial, "Back", 30, false},         // its button not up yet
        {AdFormat::Interstitial, "Back", 60 * 3 + 5, true},  // Escape, the pad's B
        {AdFormat::Interstitial, "UiSubmit", 60 * 3 + 5, true},
        {AdFormat::Rewarded, "UiSubmit", 30, true},  // its button is up at once; early, it pays nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(services::adFormatName(c.format)) + " " + c.key);
        Sdk s;
        engine::Input& input = engine::Input::of(s.t.game());
        s.sdk.loadAd(c.format, kUnit);
        s.t.frames(1);
        s.sdk.showAd(c.format, kUnit);
        s.t.frames(c.framesBefore);
        // A full press takes two frames, one with the key down and one with it up. The second is
        // needed because the ad closes on the release, not on the press.
        input.setButton(c.key, true);
        s.t.frames(1);
        input.setButton(c.key, false);
        s.t.frames(1);
        EXPECT_EQ(s.sdk.showing(), c.closes ? "none" : services::adFormatName(c.format));
        if (!c.closes) continue;
        // Shutting the rewarded ad after half a second must not count as having watched it.
        EXPECT_EQ(s.sdk.counts(c.format).rewards, 0);
        // Closed at the end of the frame the key was let go in, which the game spent reading
        // nothing (main_menu_back_key.con shows the exit panel staying open under it).
        EXPECT_FALSE(input.interrupted());
    }
}

TEST(AdSdk, TheGamesKeyboardAndGamepadFocusNeverLandsOnAnAd) {
    Sdk s;
    s.sdk.createAdView(AdFormat::Banner, kUnit, services::AdViewPosition::TopCenter);
    s.sdk.showAdView(AdFormat::Banner, kUnit);
    s.sdk.loadAd(AdFormat::Interstitial, kUnit);
    s.t.frames(2);
    s.sdk.showAd(AdFormat::Interstitial, kUnit);
    // Four seconds, so that the interstitial's close button is up and is among the buttons
    // checked.
    s.t.frames(60 * 4);
    int buttons = 0;
    for (engine::Button* b : s.t.game().scene().findObjectsOfType<engine::Button>()) {
        ++buttons;
        EXPECT_FALSE(b->navigable) << b->object().name();
    }
    // Without a minimum the loop would pass on an empty scene, or on one where the ads had not
    // been built.
    EXPECT_GE(buttons, 3);  // the banner, the full-screen ad's call to action and close
}

TEST(AdSdk, ShowsThatFailToDisplay) {
    struct Case {
        const char* what;
        // load makes the interstitial ready, failNext arms failDisplay() for the coming show, and
        // alreadyUp puts a rewarded ad on screen first. The last case also loads the interstitial,
        // so the rewarded ad is the only thing in its way.
        bool load, failNext, alreadyUp;
        const char* error;
    };
    const Case cases[] = {{"nothing loaded", false, false, false, "DisplayFailed"},
                          {"asked to fail", true, true, false, "DisplayFailed"},
                          {"another one up", true, false, true, "FullscreenAdAlreadyShowing"}};
    for (const Case& c : cases) {
        Sdk s;
        if (c.alreadyUp) {
            s.sdk.loadAd(AdFormat::Rewarded, kUnit);
            s.t.frames(1);
            s.sdk.showAd(AdFormat::Rewarded, kUnit);
        }
        if (c.load) s.sdk.loadAd(AdFormat::Interstitial, kUnit);
        s.t.frames(1);
        if (c.failNext) s.sdk.failDisplay();
        s.sdk.showAd(AdFormat::Interstitial, kUnit);
        // A failed show leaves the screen as it was: the rewarded ad stays up, or nothing is
        // showing.
        EXPECT_EQ(s.sdk.showing(), c.alreadyUp ? "Rewarded" : "none") << c.what;
        s.t.frames(1);
        ASSERT_EQ(s.displayFailures.size(), 1u) << c.what;
        EXPECT_EQ(s.displayFailures[0], c.error) << c.what;
        // The failed attempt is reported through its event but is not counted as a show.
        EXPECT_EQ(s.sdk.counts(AdFormat::Interstitial).shows, 0) << c.what;
    }
}

TEST(AdSdk, TheBannerShowsOnceLoadedAndStaysAcrossSceneLoads) {
    Sdk s;
    s.t.writeScene("Next", R"({"objects": [{"name": "Floor"}]})");
    s.sdk.createAdView(AdFormat::Banner, kUnit, services::AdViewPosition::TopCenter);
    s.sdk.showAdView(AdFormat::Banner, kUnit);
    // The request to show is remembered: nothing asks again before the banner is found visible two
    // frames later.
    EXPECT_FALSE(s.sdk.isAdViewVisible(AdFormat::Banner));  // asked before it has loaded
    s.t.frames(2);
    EXPECT_TRUE(s.sdk.isAdViewVisible(AdFormat::Banner));
    ASSERT_NE(s.t.game().scene().find("AdSdk/Banner"), nullptr);
    EXPECT_TRUE(s.t.game().scene().find("AdSdk/Banner")->activeInHierarchy());
    s.t.game().loadScene("Next");
    s.t.frames(2);
    // Makes sure the scene change has really happened; otherwise the checks below could pass on
    // the old scene.
    ASSERT_EQ(s.t.game().scene().name(), "Next");
    ASSERT_NE(s.t.game().scene().find("AdSdk/Banner"), nullptr);
    EXPECT_TRUE(s.t.game().scene().find("AdSdk/Banner")->activeInHierarchy());
    s.sdk.hideAdView(AdFormat::Banner, kUnit);
    s.t.frames(1);
    // Hiding deactivates the banner's object and does not remove it, so the lookup still finds it.
    EXPECT_FALSE(s.t.game().scene().find("AdSdk/Banner")->activeInHierarchy());
}

TEST(AdSettings, AMalformedKeyOrIdIsReportedWithItsPlace) {
    const std::string key(86, 'Q');
    struct Case {
        std::string json;
        std::string line;  // the line reported, or empty for none
    };
    const Case cases[] = {
        {R"("InterstitialAdUnitId": "0123456789abcdef")", ""},
        {R"("InterstitialAdUnitId": "0123456789ABCDEF")",
         R"(settings.json: ads.InterstitialAdUnitId: expected 16 lowercase hexadecimal digits, got "0123456789ABCDEF")"},
        {R"("InterstitialAdUnitId": "0123456789abcde")",
         R"(settings.json: ads.InterstitialAdUnitId: expected 16 lowercase hexadecimal digits, got "0123456789abcde")"},
        {R"("InterstitialAdUnitId": 12)",
         "settings.json: ads.InterstitialAdUnitId: expected 16 lowercase hexadecimal digits, got 12"},
        {R"("Other": 1)",
         "settings.json: ads.InterstitialAdUnitId: missing; expected 16 lowercase hexadecimal digits"},
    };
    for (const Case& c : cases) {
        // The key and three of the ids are well formed in each case, so whatever is reported comes
        // from the one field spliced in at the end.
        engine::Settings::loadText("settings.json", R"({"ads": {"SdkKey": ")" + key +
                                                        R"(", "RewardedAdUnitId":
            "fedcba9876543210", "BannerAdUnitId": "00112233445566aa", "MRecAdUnitId": "a1b2c3d4e5f60718", )" +
                                                        c.json + "}}");
        // Capturing starts after the text is loaded, so the lines seen are those of
        // AdSettings::load() alone.
        engine::LogCapture log;
        services::AdSettings s = services::AdSettings::load();
        if (c.line.empty()) {
            EXPECT_TRUE(log.lines().empty()) << c.json;
            EXPECT_EQ(s.InterstitialAdUnitId, "0123456789abcdef");
        } else {
            EXPECT_TRUE(log.contains(c.line)) << c.json << "\n"
                                              << (log.lines().empty() ? "" : log.lines()[0]);
            EXPECT_EQ(s.InterstitialAdUnitId, "");
        }
        // This id is absent from each case's text and takes the value of RewardedAdUnitId. The
        // fallback is silent: the well-formed case logs nothing at all.
        EXPECT_EQ(s.RewardedInterstitialAdUnitId, "fedcba9876543210")
            << "the rewarded unit unless its own is given";
    }
    // A key has 86 characters. The first is one short, the second has the length but ends in a
    // character that is not allowed, and the third shows that '-' and '_' are.
    EXPECT_FALSE(services::AdSettings::isSdkKey(std::string(85, 'a')));
    EXPECT_FALSE(services::AdSettings::isSdkKey(std::string(85, 'a') + "!"));
    EXPECT_TRUE(services::AdSettings::isSdkKey(std::string(84, 'a') + "-_"));
    // Settings are loaded through a static call and outlive the test, so they are emptied for the
    // tests that follow.
    engine::Settings::loadText("settings.json", "{}");
}

TEST(AdSdk, FillAndLatencyComeFromTheSettingsWhenOfTheRightForm) {
    struct Case {
        const char* json;
        float fill, latency;
        const char* report;
    };
    const Case cases[] = {
        {"{}", 1, 0.5f, ""},
        {R"({"adSdk": {"fill": 0.25, "latency": 2}})", 0.25f, 2, ""},
        {R"({"adSdk": {"fill": 1.5}})", 1, 0.5f,
         "settings.json: adSdk.fill: expected a number from 0 to 1, got 1.5"},
        {R"({"adSdk": {"latency": "slow"}})", 1, 0.5f,
         R"(settings.json: adSdk.latency: expected a number from 0 to 60, got "slow")"},
    };
    for (const Case& c : cases) {
        // The order matters: settings first, then the log capture, then the game and its SDK, so
        // that a report made while the SDK is being set up is caught. The Sdk struct is not used
        // because it overwrites the latency.
        engine::Settings::loadText("settings.json", c.json);
        engine::LogCapture log;
        testing_support::TestGame t;
        AdSdk& sdk = AdSdk::of(t.game());
        EXPECT_FLOAT_EQ(sdk.fill(), c.fill) << c.json;
        EXPECT_FLOAT_EQ(sdk.latency(), c.latency) << c.json;
        if (*c.report)
            EXPECT_TRUE(log.contains(c.report)) << c.json;
        else
            EXPECT_TRUE(log.lines().empty()) << c.json;
    }
    engine::Settings::loadText("settings.json", "{}");
}

TEST(AdSdk, ABannerThatFoundNothingTriesAgainByItself) {
    Sdk s;
    int failed = 0, loaded = 0;
    s.sdk.events(AdFormat::Banner).loadFailed += [&](const std::string&, const AdError&) { ++failed; };
    s.sdk.events(AdFormat::Banner).loaded += [&](const std::string&, const AdInfo&) { ++loaded; };
    s.t.game().app().setOnline(false);
    s.sdk.createAdView(AdFormat::Banner, kUnit, services::AdViewPosition::TopCenter);
    s.sdk.showAdView(AdFormat::Banner, kUnit);
    s.t.frames(2);
    EXPECT_EQ(failed, 1);
    s.t.game().app().setOnline(true);
    // Being online again does not start a load by itself. By now about 29 s have passed since the
    // failure, and two more seconds bring the retry, which puts the wait between 29 and 31 s.
    s.t.frames(60 * 29);
    EXPECT_EQ(loaded, 0);
    s.t.frames(60 * 2);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(s.sdk.isAdViewVisible(AdFormat::Banner));
    // One load that failed and one that filled. The retry counts as a load of its own, and the
    // earlier request to show still holds when it succeeds.
    EXPECT_EQ(s.sdk.counts(AdFormat::Banner).loads, 2);
}

}  // namespace
