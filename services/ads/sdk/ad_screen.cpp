/*
 * Builds the objects that ads are drawn with and keeps them in step with the state of AdSdk.
 * create() makes a root that outlives scene loads and build() fills it once with a banner, an MREC
 * and a full-screen layer, all hidden. After that refresh() only switches objects on and off and
 * rewrites texts and the bar width, either from frame() or directly when the SDK's state changes.
 * No ad state is kept here: presses go back to AdSdk through named button bindings, and the next
 * refresh shows their result.
 */
#include "services/ads/sdk/ad_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "engine/core/scene.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_layout.h"
#include "services/ads/sdk/ad_sdk.h"

namespace services {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;

// An element at a point of its parent (anchor), placed by its pivot.
SceneObject& element(engine::Scene& scene, SceneObject& parent, const char* name, Vec2 anchor, Vec2 pivot,
                     Vec2 offset, Vec2 size) {
    SceneObject& o = scene.createObject(name, &parent.transform());
    auto& r = o.addComponent<engine::RectLayout>();
    // Both anchors at one point make size absolute. Anchor y runs from 0 at the top to 1 at the
    // bottom, and offset y grows downwards, so elements at the bottom use negative offsets.
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.offset = offset;
    r.size = size;
    return o;
}

// An element stretched over its parent, less `inset` on every side.
SceneObject& filling(engine::Scene& scene, SceneObject& parent, const char* name, float inset = 0) {
    SceneObject& o = scene.createObject(name, &parent.transform());
    auto& r = o.addComponent<engine::RectLayout>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    // With the anchors at opposite corners, size is added to the parent's: an inset of 6 in a 900
    // x 520 frame gives 888 x 508.
    r.size = {-2 * inset, -2 * inset};
    return o;
}

engine::Picture& paint(SceneObject& o, Color c, const char* texture = nullptr) {
    auto& p = o.addComponent<engine::Picture>();
    p.color = c;
    // Without a texture the picture stays a plain rectangle of the colour.
    if (texture) p.texture = engine::Asset<engine::Texture>::load(texture);
    return p;
}

engine::Label& write(SceneObject& o, std::string text, float size, Color c, engine::TextAlign align) {
    auto& l = o.addComponent<engine::Label>();
    l.text = std::move(text);
    l.fontSize = size;
    l.color = c;
    l.alignment = align;
    return l;
}

// A button of the ad's own: the pointer presses it, the game's keyboard and gamepad focus never
// lands on it (Escape, Enter and B close a full-screen ad through the SDK instead).
void adButton(SceneObject& o, const char* binding) {
    auto& b = o.addComponent<engine::Button>();
    // The binding is a type and method name that must match what AdSdk::registerType registers,
    // such as "AdSdk.close"; renaming one side alone disconnects the button.
    b.onClick = {binding};
    b.navigable = false;
}

constexpr Color kSkyTop{0.33f, 0.56f, 0.86f, 1};
constexpr Color kSkyLow{0.70f, 0.82f, 0.93f, 1};
constexpr Color kHills{0.34f, 0.47f, 0.32f, 1};
constexpr Color kGround{0.55f, 0.49f, 0.35f, 1};
constexpr Color kSteel{0.16f, 0.17f, 0.19f, 1};
constexpr Color kWood{0.45f, 0.29f, 0.16f, 1};
constexpr Color kGold{1.0f, 0.78f, 0.20f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.08f, 0.09f, 0.11f, 1};

// The house creative: a rifle of the shop over a range at dusk, in a frame of `size`.
void creative(engine::Scene& scene, SceneObject& frame, Vec2 size, bool compact, float rifleAt = 0.36f,
              float targetAt = 0.78f) {
    paint(frame, kInk);
    SceneObject& art = filling(scene, frame, "Art", compact ? 3 : 6);
    paint(art, kSkyTop);
    // The inner size after the inset of Art, so these numbers must follow the 3 or 6 above. The
    // 468 x 60 banner leaves 462 x 54.
    const float w = size.x - (compact ? 6 : 12), h = size.y - (compact ? 6 : 12);
    // The three bands all stand on the bottom edge and overlap, so their order matters: ground
    // covers the lowest 16 percent, hills remain visible from 16 to 30, haze from 30 to 55, and
    // sky above that.
    paint(element(scene, art, "Haze", {0.5f, 1}, {0.5f, 1}, {0, 0}, {w, h * 0.55f}), kSkyLow);
    paint(element(scene, art, "Hills", {0.5f, 1}, {0.5f, 1}, {0, 0}, {w, h * 0.30f}), kHills);
    paint(element(scene, art, "Ground", {0.5f, 1}, {0.5f, 1}, {0, 0}, {w, h * 0.16f}), kGround);
    // A target board on the range, seen through the scope.
    const float scope = h * (compact ? 0.70f : 0.46f);
    // Post, target and reticle share one anchor, so targetAt moves them together and scope sizes
    // them together. In the large creative scope is about 234, giving a reticle of about 140
    // around a target of about 79.
    paint(element(scene, art, "TargetPost", {targetAt, 0.62f}, {0.5f, 0}, {0, 0},
                  {scope * 0.05f, scope * 0.45f}),
          kWood);
    paint(element(scene, art, "Target", {targetAt, 0.62f}, {0.5f, 0.5f}, {0, 0},
                  {scope * 0.34f, scope * 0.34f}),
          kWhite, "star");
    paint(
        element(scene, art, "Reticle", {targetAt, 0.62f}, {0.5f, 0.5f}, {0, 0}, {scope * 0.6f, scope * 0.6f}),
        kInk, "crosshair");
    // The rifle: stock, receiver, barrel and its scope, drawn side on.
    const float r = compact ? 0.45f : 1.0f;
    // The parts below are placed from the left edge of this 440 x 90 box and scaled by r, 198 x
    // 40.5 when compact. The barrel starts at 250 and is 190 long, so it ends exactly at 440.
    SceneObject& rifle = element(scene, art, "Rifle", {rifleAt, compact ? 0.70f : 0.72f}, {0.5f, 0.5f},
                                 {0, 0}, {440 * r, 90 * r});
    paint(element(scene, rifle, "Stock", {0, 0.5f}, {0, 0.2f}, {0, 0}, {130 * r, 44 * r}), kWood);
    paint(element(scene, rifle, "Grip", {0, 0.5f}, {0, 0}, {112 * r, 8 * r}, {26 * r, 46 * r}), kWood);
    paint(element(scene, rifle, "Receiver", {0, 0.5f}, {0, 0.5f}, {120 * r, 0}, {130 * r, 30 * r}), kSteel);
    paint(element(scene, rifle, "Barrel", {0, 0.5f}, {0, 0.5f}, {250 * r, -4 * r}, {190 * r, 10 * r}),
          kSteel);
    paint(element(scene, rifle, "ScopeTube", {0, 0.5f}, {0, 1}, {140 * r, -14 * r}, {110 * r, 20 * r}),
          kSteel);
    paint(element(scene, rifle, "Mag", {0, 0.5f}, {0, 0}, {175 * r, 14 * r}, {24 * r, 34 * r}), kSteel);
}

}  // namespace

AdScreen& AdScreen::create(engine::Scene& scene) {
    SceneObject& root = scene.createObject("AdSdk");
    // The root has to outlive scene loads, because AdSdk keeps using the same screen after the
    // scene it was built in is gone.
    root.markSurvivesLoads();
    root.addComponent<engine::Canvas>().sortOrder = kSortOrder;
    AdScreen& screen = root.addComponent<AdScreen>();
    // Built before the caller gets the screen, so that AdSdk can refresh it in the same call.
    screen.build();
    return screen;
}

void AdScreen::build() {
    engine::Scene& scene = *object().scene();
    SceneObject& root = object();

    // Banner: the standard 468 x 60 strip at the top centre.
    SceneObject& banner = element(scene, root, "Banner", {0.5f, 0}, {0.5f, 0}, {0, 0}, {468, 60});
    // The rifle and target are moved to the right because the text takes the strip from 14 to 274.
    creative(scene, banner, {468, 60}, true, 0.72f, 0.92f);
    adButton(banner, "AdSdk.clickBanner");
    write(element(scene, banner, "Text", {0, 0.5f}, {0, 0.5f}, {14, 0}, {260, 54}),
          "Five rifles. Forty missions.\nOne steady breath.", 16, kWhite, engine::TextAlign::Left);
    write(element(scene, banner, "Tag", {1, 0}, {1, 0}, {-4, 2}, {40, 20}), "Ad", 14, kGold,
          engine::TextAlign::TopRight);
    banner_ = &banner;

    // MREC: 300 x 250 at the centre left.
    SceneObject& mrec = element(scene, root, "MRec", {0, 0.5f}, {0, 0.5f}, {16, 0}, {300, 250});
    creative(scene, mrec, {300, 250}, true);
    adButton(mrec, "AdSdk.clickMRec");
    write(element(scene, mrec, "Text", {0.5f, 0}, {0.5f, 0}, {0, 10}, {280, 60}), "NEW IN THE GUN SHOP", 22,
          kWhite, engine::TextAlign::Top);
    write(element(scene, mrec, "Tag", {1, 1}, {1, 1}, {-6, -4}, {40, 20}), "Ad", 14, kGold,
          engine::TextAlign::BottomRight);
    mrec_ = &mrec;

    // Full-screen: a shade over the whole game that takes every press, the creative in the middle.
    SceneObject& full = filling(scene, root, "FullScreen");
    // The shade fills the root and blocks the pointer, so presses beside the card do not reach
    // what lies under the ad.
    paint(full, Color{0, 0, 0, 0.92f}).blocksPointer = true;
    SceneObject& card = element(scene, full, "Creative", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {900, 520});
    creative(scene, card, {900, 520}, false);
    // Left empty here: refresh() sets the title by the format that is showing.
    title_ = &write(element(scene, card, "Title", {0.5f, 0}, {0.5f, 0}, {0, 24}, {860, 60}), "", 44, kWhite,
                    engine::TextAlign::Top);
    write(element(scene, card, "Body", {0, 0}, {0, 0}, {32, 90}, {420, 120}),
          "Hold your breath, steady the scope\nand take the shot. Forty missions\nand five rifles wait in "
          "the shop.",
          22, kWhite, engine::TextAlign::TopLeft);
    SceneObject& cta = element(scene, card, "Install", {0.5f, 1}, {0.5f, 1}, {0, -20}, {320, 64});
    paint(cta, kGold);
    write(filling(scene, cta, "Text"), "PLAY NOW", 30, kInk, engine::TextAlign::Center);
    // A press reports a click and leaves the ad up; closing is a separate button.
    adButton(cta, "AdSdk.click");
    write(element(scene, full, "Tag", {0, 0}, {0, 0}, {16, 12}, {200, 30}), "Advertisement", 18, kGold,
          engine::TextAlign::TopLeft);
    // Ends 96 from the right edge, clear of the close button, which covers 16 to 76 from that
    // edge.
    hint_ = &write(element(scene, full, "Hint", {1, 0}, {1, 0}, {-96, 22}, {400, 40}), "", 22, kWhite,
                   engine::TextAlign::TopRight);

    SceneObject& close = element(scene, full, "Close", {1, 0}, {1, 0}, {-16, 12}, {60, 60});
    paint(close, Color{0.95f, 0.95f, 0.95f, 1});
    write(filling(scene, close, "X"), "X", 34, kInk, engine::TextAlign::Center);
    adButton(close, "AdSdk.close");
    close_ = &close;

    // The rewarded video's countdown: a bar under the creative that fills over its length.
    SceneObject& countdown =
        element(scene, full, "Countdown", {0.5f, 1}, {0.5f, 1}, {0, -28}, {kBarWidth + 8, 44});
    paint(countdown, Color{0.2f, 0.2f, 0.22f, 1});
    SceneObject& fill = element(scene, countdown, "Fill", {0, 0.5f}, {0, 0.5f}, {4, 0}, {0, 36});
    paint(fill, kGold);
    // The layout itself is kept, since refresh() animates the bar by changing its width from 0.
    countdownFill_ = fill.getComponent<engine::RectLayout>();
    countdownText_ = &write(filling(scene, countdown, "Text"), "", 22, kWhite, engine::TextAlign::Center);
    countdown_ = &countdown;

    fullScreen_ = &full;
    // Only the three top objects start hidden; the close button and countdown are hidden along
    // with their parent, and refresh() sets them for each format.
    for (SceneObject* o : {&banner, &mrec, &full}) o->setActive(false);
}

void AdScreen::frame() {
    // Refreshing every frame moves the countdown and also picks up an ad view whose load completed
    // after it was shown.
    if (AdSdk* sdk = game().subsystem<AdSdk>()) refresh(*sdk);
}

void AdScreen::refresh(const AdSdk& sdk) {
    auto show = [](const engine::Ref<SceneObject>& o, bool on) {
        // Touches an object only when its state differs, so the refresh in each frame does not
        // activate the same objects again and again.
        if (o && o->activeSelf() != on) o->setActive(on);
    };
    show(banner_, sdk.isAdViewVisible(AdFormat::Banner));
    show(mrec_, sdk.isAdViewVisible(AdFormat::MRec));
    const AdSdk::Showing* s = sdk.showing_.get();
    show(fullScreen_, s != nullptr);
    // With no full-screen ad up, the views above are all there is to update; the texts keep their
    // last content while hidden.
    if (!s || !title_ || !hint_ || !countdownText_ || !countdownFill_) return;
    const double elapsed = sdk.now() - s->since;
    auto secondsLeft = [elapsed](float total) {
        // Rounded up and never below 1: 2.7 seconds left reads 3, 0.2 reads 1, and it stays at 1
        // if a frame is drawn past the end.
        return std::to_string(std::max(1, static_cast<int>(std::ceil(total - elapsed))));
    };
    if (s->format == AdFormat::Interstitial) {
        title_->text = "THE GUN SHOP IS OPEN";
        // The same condition as AdSdk::closable(), so the button appears just when a press on it
        // would work.
        const bool canClose = elapsed >= AdSdk::kCloseDelaySeconds;
        show(close_, canClose);
        show(countdown_, false);
        hint_->text = canClose ? "" : "Close in " + secondsLeft(AdSdk::kCloseDelaySeconds);
        return;
    }
    title_->text = "WATCH TO EARN YOUR REWARD";
    // Set again here because an earlier interstitial may have left the button hidden and the
    // countdown off.
    show(close_, true);
    show(countdown_, true);
    // Clamped so that a late frame cannot push the bar past its frame; halfway through, the fill
    // is 300 of 600 wide.
    const float done = std::clamp(static_cast<float>(elapsed / AdSdk::kRewardedSeconds), 0.0f, 1.0f);
    countdownFill_->size.x = kBarWidth * (s->rewarded ? 1.0f : done);
    countdownText_->text =
        s->rewarded ? "Reward earned" : "Reward in " + secondsLeft(AdSdk::kRewardedSeconds) + " s";
    hint_->text = s->rewarded ? "" : "Closing now earns nothing";
}

}  // namespace services
