/*
 * Shows and edits the player's Options through tables of settings, so a value page needs no code
 * of its own: settingsOf describes its rows, buildValuePage makes their widgets and refresh fills
 * them in. Buttons carry call strings made by binding, which lead back into showPage, lower,
 * raise, press and rebind. A changed value goes to Options first and refresh then reads it back,
 * so the widgets hold no state that counts. The keys page works by cell number instead: rebind
 * starts a capture in Input, and frame polls it through finishRebinding until it ends.
 */
#include "game/frontend/options_screen.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/clock.h"
#include "engine/core/game.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/menu_navigation.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "game/state/navigation.h"
#include "game/state/options.h"

namespace game {

using namespace engine;
namespace nav = navigation;

namespace {

// The look of the game's other menus.
constexpr Color kShade{0, 0, 0, 0.6f};
constexpr Color kBoxColor{0.09f, 0.11f, 0.15f, 0.97f};
constexpr Color kButton{0.16f, 0.19f, 0.25f, 0.95f};
constexpr Color kTabOn{0.2f, 0.62f, 0.3f, 0.95f};
constexpr Color kTitle{0.93f, 0.62f, 0.12f, 1};
constexpr Color kText{1, 1, 1, 1};
constexpr Color kDim{1, 1, 1, 0.7f};
constexpr Color kWaiting{1, 0.85f, 0.25f, 1};

// Under the banner ad's strip at the top of the screen.
constexpr Vec2 kFrameSize{960, 640};
// Added to a centred anchor, so the frame sits 34 units below the middle of the screen.
constexpr float kFrameDrop = 34;
constexpr float kValueRowHeight = 58;
// Rows start 26 below the page's top, so 14 of them end at 26 + 14 * 28 = 418, just inside the
// page's height of 420.
constexpr float kKeyRowHeight = 28;
// The keys page's columns: the action's name, its keys, its gamepad buttons.
constexpr float kKeysLeft = 40, kNameWidth = 330, kCellWidth = 270, kGap = 10;

// In the order of the Page enum, which indexes it. The names serve as tab captions, as parts of
// object names and in the reset message.
const char* const kPageNames[OptionsScreen::kPageCount] = {"AIM", "SOUND", "DISPLAY", "KEYS"};

struct WindowSize {
    int width, height;
};
// A size's index here is its value as a setting, so this order is also the order in which stepping
// goes through the sizes.
constexpr std::array<WindowSize, 8> kWindowSizes = {{{800, 600},
                                                     {1024, 768},
                                                     {1280, 720},
                                                     {1366, 768},
                                                     {1600, 900},
                                                     {1920, 1080},
                                                     {2560, 1080},
                                                     {2560, 1440}}};

// One row of a value page.
struct Setting {
    // Only Slider is handled apart. A Toggle is stepped and shown as a Choice with two names.
    enum Kind { Slider, Toggle, Choice };
    const char* name;
    Kind kind;
    // All values travel as a float: a slider's own value, 0 or 1 for a toggle, the index of a
    // choice, or -1 for a window size that is not listed.
    std::function<float(const Options&)> get;
    std::function<void(Options&, float)> set;
    // Sliders: the next value up or down, the text and how far the bar is filled.
    std::function<float(float, int)> next;
    std::function<std::string(float)> text;
    // From the value to the filled part of the bar, 0 for empty and 1 for full.
    std::function<float(float)> fill;
    // Choices: their names, and what to show when the value is none of them.
    std::vector<std::string> choices;
    std::function<std::string(const Options&)> unlisted;
};

// The pattern must take exactly one double. Text beyond 31 characters is cut off, still with its
// end mark.
std::string format(const char* pattern, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, pattern, v);
    return buf;
}

// Sensitivities step finely below 1 and coarsely above 2, and fill their bar on a log scale, so 1
// sits near the middle of 0.1 to 5.
float nextSensitivity(float v, int direction) {
    // The step depends on the side being moved to: 1 goes up to 1.1 but down to 0.95, and 2 goes
    // up to 2.25 but down to 1.9. The 1e-4 keeps a value that float rounding left a hair off 1 on
    // the right side of that border.
    const float step = (direction > 0 ? v + 1e-4f : v - 1e-4f) < 1
                           ? 0.05f
                           : (v < 2 || (v == 2 && direction < 0) ? 0.1f : 0.25f);
    // Rounding to a multiple of the step brings an odd value back onto the grid and stops float
    // errors from adding up: 1.03 stepped up is 11.3 steps of 0.1, rounded to 11, so 1.1.
    const float n = std::round((v + direction * step) / step) * step;
    return std::clamp(n, Options::kMinSensitivity, Options::kMaxSensitivity);
}
// Equal ratios fill equal lengths. With limits of 0.1 and 5, a value of 1 fills log 10 / log 50,
// about 0.59 of the bar. The value must be above zero for the logarithm to exist.
float sensitivityFill(float v) {
    return std::log(v / Options::kMinSensitivity) /
           std::log(Options::kMaxSensitivity / Options::kMinSensitivity);
}

Setting sensitivity(const char* name, std::function<float(const Options&)> get,
                    std::function<void(Options&, float)> set) {
    return {name,
            Setting::Slider,
            std::move(get),
            std::move(set),
            nextSensitivity,
            [](float v) { return format("%.2f", v); },
            sensitivityFill,
            {},
            {}};
}

// Volumes move in twentieths: 0.5 is 10 of them, so one step up gives 11 / 20 = 0.55, shown as 55
// %. A value between two steps is rounded onto the grid, and the clamp holds it at 0 and 1.
Setting volume(const char* name, std::function<float(const Options&)> get,
               std::function<void(Options&, float)> set) {
    return {name,
            Setting::Slider,
            std::move(get),
            std::move(set),
            [](float v, int d) { return std::clamp(std::round(v * 20 + d) / 20, 0.0f, 1.0f); },
            [](float v) { return format("%.0f %%", v * 100); },
            [](float v) { return v; },
            {},
            {}};
}

// Wraps a bool as a float so that toggles fit the same table as the rest. The slider functions
// stay empty, since step and refresh use the two names instead.
Setting toggle(const char* name, std::function<bool(const Options&)> get,
               std::function<void(Options&, bool)> set) {
    return {name,
            Setting::Toggle,
            [get](const Options& o) { return get(o) ? 1.0f : 0.0f; },
            [set](Options& o, float v) { set(o, v > 0.5f); },
            {},
            {},
            {},
            {"Off", "On"},
            {}};
}

// Both width and height must match. The -1 for no match is what makes refresh use the unlisted
// text and step start from an end of the list.
int windowSizeIndex(const Options& o) {
    for (size_t i = 0; i < kWindowSizes.size(); ++i)
        if (kWindowSizes[i].width == o.values().windowWidth &&
            kWindowSizes[i].height == o.values().windowHeight)
            return static_cast<int>(i);
    return -1;
}

// The tables are built on the first call and shared from then on. They hold no player values, as
// each function is handed the Options to work on. A setting's position is its row number in rows_
// and in the buttons' call strings, so rows can be reordered here without touching other code.
const std::vector<Setting>& settingsOf(int page) {
    static const std::vector<Setting> aim = {
        sensitivity(
            "Mouse sensitivity", [](const Options& o) { return o.aim().mouseSensitivity; },
            [](Options& o, float v) { o.setMouseSensitivity(v); }),
        sensitivity(
            "Sensitivity through the scope", [](const Options& o) { return o.aim().scopedSensitivity; },
            [](Options& o, float v) { o.setScopedSensitivity(v); }),
        toggle(
            "Invert mouse up and down", [](const Options& o) { return o.aim().invertY; },
            [](Options& o, bool v) { o.setInvertY(v); }),
        sensitivity(
            "Gamepad sensitivity", [](const Options& o) { return o.aim().padSensitivity; },
            [](Options& o, float v) { o.setPadSensitivity(v); }),
        toggle(
            "Invert gamepad up and down", [](const Options& o) { return o.aim().padInvertY; },
            [](Options& o, bool v) { o.setPadInvertY(v); }),
        {"Field of view",
         Setting::Slider,
         [](const Options& o) { return o.aim().fieldOfView; },
         [](Options& o, float v) { o.setFieldOfView(v); },
         [](float v, int d) {
             // Steps of two degrees, landing on even numbers: 70 becomes (35 + 1) * 2 = 72 going
             // up and 68 going down, within the limits.
             return std::clamp(std::round(v / 2 + d) * 2, Options::kMinFieldOfView, Options::kMaxFieldOfView);
         },
         [](float v) { return format("%.0f\u00b0", v); },
         [](float v) {
             return (v - Options::kMinFieldOfView) / (Options::kMaxFieldOfView - Options::kMinFieldOfView);
         },
         {},
         {}},
    };
    static const std::vector<Setting> sound = {
        volume(
            "Master volume", [](const Options& o) { return o.values().masterVolume; },
            [](Options& o, float v) { o.setMasterVolume(v); }),
        volume(
            "Music", [](const Options& o) { return o.values().musicVolume; },
            [](Options& o, float v) { o.setMusicVolume(v); }),
        volume(
            "Effects", [](const Options& o) { return o.values().effectsVolume; },
            [](Options& o, float v) { o.setEffectsVolume(v); }),
    };
    // The names of the touch button choices must follow the numeric order of TouchButtons, because
    // the index is cast straight to that type and back.
    static const std::vector<Setting> display = {
        toggle(
            "Fullscreen", [](const Options& o) { return o.values().fullscreen; },
            [](Options& o, bool v) { o.setFullscreen(v); }),
        {"Window size",
         Setting::Choice,
         [](const Options& o) { return static_cast<float>(windowSizeIndex(o)); },
         [](Options& o, float v) {
             // step passes only indexes from 0 to the number of choices less one, so the lookup
             // stays inside the array.
             const WindowSize& s = kWindowSizes[static_cast<size_t>(v)];
             o.setWindowSize(s.width, s.height);
         },
         {},
         {},
         {},
         [] {
             // Runs once, while the table is being built. Taking the names from kWindowSizes keeps
             // each name at the index of its size.
             std::vector<std::string> names;
             for (const WindowSize& s : kWindowSizes)
                 names.push_back(std::to_string(s.width) + " x " + std::to_string(s.height));
             return names;
         }(),
         // A size set from the console or an earlier choice of a bigger screen.
         [](const Options& o) {
             return std::to_string(o.values().windowWidth) + " x " + std::to_string(o.values().windowHeight);
         }},
        toggle(
            "Wait for the display (vsync)", [](const Options& o) { return o.values().vsync; },
            [](Options& o, bool v) { o.setVsync(v); }),
        {"On-screen touch buttons",
         Setting::Choice,
         [](const Options& o) { return static_cast<float>(o.values().touchButtons); },
         [](Options& o, float v) { o.setTouchButtons(static_cast<TouchButtons>(static_cast<int>(v))); },
         {},
         {},
         {},
         {"When touched", "Always", "Never"},
         {}},
    };
    // The keys page has no settings. With this empty list step and press find no valid row there
    // and do nothing.
    static const std::vector<Setting> none;
    switch (page) {
        case OptionsScreen::kAim:
            return aim;
        case OptionsScreen::kSound:
            return sound;
        case OptionsScreen::kDisplay:
            return display;
        default:
            return none;
    }
}

// A UI element under `parent`, placed from its parent's top-left corner (or as the anchors say).
SceneObject& element(SceneObject& parent, const std::string& name, Vec2 offset, Vec2 size,
                     Vec2 anchor = Vec2(0, 0), Vec2 pivot = Vec2(0, 0)) {
    // Both anchors are the same point, so the element keeps its given size rather than stretching
    // with its parent.
    SceneObject& o = parent.scene()->createObject(name, &parent.transform());
    RectLayout& r = o.addComponent<RectLayout>();
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.offset = offset;
    r.size = size;
    return o;
}

Label& text(SceneObject& o, const std::string& s, float size, TextAlign align, Color color = kText) {
    Label& l = o.addComponent<Label>();
    l.text = s;
    l.fontSize = size;
    l.alignment = align;
    l.color = color;
    return l;
}

// The colour sits on a Picture beside the Button, and showPage looks that Picture up again to mark
// the tab of the open page.
Button& button(SceneObject& o, Color color, std::vector<std::string> onClick) {
    o.addComponent<Picture>().color = color;
    Button& b = o.addComponent<Button>();
    b.onClick = std::move(onClick);
    return b;
}

// A label filling its button.
Label& caption(SceneObject& b, const std::string& s, float size, TextAlign align = TextAlign::Center) {
    SceneObject& l = b.scene()->createObject("Label", &b.transform());
    return text(l, s, size, align);
}

// The controls that can be rebound come first, joined by commas, then each fixed one in brackets:
// A and B with a fixed C read "A, B (C)". A column with neither shows "-".
std::string describeColumn(const Options& o, int action, Options::Column column) {
    std::string out;
    for (const Control& c : o.controls(action, column)) out += (out.empty() ? "" : ", ") + c.label();
    for (const Control& c : o.fixedControls(action, column))
        out += (out.empty() ? "" : " ") + ("(" + c.label() + ")");
    return out.empty() ? "-" : out;
}

}  // namespace

Options& OptionsScreen::options() const {
    return Options::of(game());
}

// Before the first opening panel_ is empty and the answer is no. It is also no while a parent of
// the panel is switched off.
bool OptionsScreen::isOpen() const {
    const SceneObject* p = panel_.get();
    return p && p->activeInHierarchy();
}

// The frame number matters because the screen below may run later in the frame of the closing,
// when the same key release still reads as true. Its start value of -1 stands for not closed yet.
bool OptionsScreen::holdsBackKey(Scene& scene) {
    const long long frame = scene.game().clock().frameCount();
    for (const OptionsScreen* s : scene.findObjectsOfType<OptionsScreen>())
        if (s->isOpen() || s->closedOnFrame_ == frame) return true;
    return false;
}

// For page 2 this gives the object's path followed by ":OptionsScreen.showPage(2)". The path is
// taken while building, so the object should keep its name and place afterwards.
std::string OptionsScreen::binding(const std::string& method, int arg) const {
    return object().path() + ":OptionsScreen." + method + "(" + std::to_string(arg) + ")";
}

void OptionsScreen::toggleOptions(bool val) {
    // A repeated call is ignored, without a click. Otherwise a second opening would replace
    // opener_ with a button of this very panel.
    if (val == isOpen()) return;
    UiSystem* ui = game().subsystem<UiSystem>();
    if (val) {
        if (!built_) build();
        // A scene whose menus are only clicked still lets the keyboard and gamepad through here.
        if (!scene()->findObjectOfType<MenuNavigation>(true)) object().addComponent<MenuNavigation>();
        // Read before showPage moves the focus to the first row, or there would be nothing to give
        // back on closing.
        opener_ = ui ? ui->focus() : nullptr;
        // Must come before showPage, which sets the focus only when isOpen is true.
        panel_->setActive(true);
        showPage(page_);
    } else {
        // Ends a capture still under way, so that Input does not go on waiting for a control after
        // the panel is gone.
        endRebinding();
        panel_->setActive(false);
        // Lets holdsBackKey answer yes for the rest of this frame.
        closedOnFrame_ = clock().frameCount();
        if (ui) ui->setFocus(opener_.get());
    }
    nav::click(btnSound);
}

void OptionsScreen::showPage(int page) {
    // Without the built_ check a call before the first opening would index empty lists of pages
    // and tabs.
    if (!built_ || page < 0 || page >= kPageCount) return;
    // Done while page_ still names the old page, so its refresh puts the text of a waiting cell
    // back.
    endRebinding();
    clashed_ = -1;
    page_ = page;
    for (int i = 0; i < kPageCount; ++i) {
        pages_[static_cast<size_t>(i)]->setActive(i == page);
        if (Picture* p = tabs_[static_cast<size_t>(i)]->getComponent<Picture>())
            p->color = i == page ? kTabOn : kButton;
    }
    setMessage(page == kKeys
                   ? "Choose an action's key or gamepad button, then press the new one. Escape keeps the old."
                   : "Left and right (or the arrows beside a value) change it. Every change is kept.");
    refresh();
    // The keyboard and gamepad start on the page's first row.
    if (UiSystem* ui = game().subsystem<UiSystem>(); ui && isOpen()) {
        // Each value page has at least one row, so front() is defined there. The cells follow the
        // list of actions and are checked for being empty.
        Button* first = page == kKeys ? (cells_.empty() ? nullptr : cells_.front().button.get())
                                      : rows_[static_cast<size_t>(page)].front().button.get();
        ui->setFocus(first);
    }
}

// Makes the whole tree once: a panel over everything, the frame on it, and in the frame the title,
// tabs, pages, message and bottom buttons. It leaves the panel hidden for toggleOptions to show.
void OptionsScreen::build() {
    built_ = true;
    SceneObject& root = object();
    SceneObject& panel = root.scene()->createObject("Panel", &root.transform());
    panel_ = &panel;
    RectLayout& full = panel.addComponent<RectLayout>();
    // Anchors at opposite corners with no extra size stretch the panel over its whole parent.
    full.anchorMin = Vec2(0, 0);
    full.anchorMax = Vec2(1, 1);
    full.size = Vec2(0, 0);
    Picture& shade = panel.addComponent<Picture>();
    shade.color = kShade;
    // Clicks beside the frame stop at the shade instead of reaching the screen underneath.
    shade.blocksPointer = true;

    SceneObject& box =
        element(panel, "Frame", Vec2(0, kFrameDrop), kFrameSize, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    box.addComponent<Picture>().color = kBoxColor;
    text(element(box, "Title", Vec2(0, 12), Vec2(kFrameSize.x, 46), Vec2(0.5f, 0), Vec2(0.5f, 0)), "OPTIONS",
         36, TextAlign::Top, kTitle);

    const float tabWidth = 200, tabGap = 16;
    const float tabs = static_cast<float>(kPageCount);
    // Centres the row of tabs: (960 - 4 * 200 - 3 * 16) / 2 = 56, so they start at 56, 272, 488
    // and 704.
    const float tabsLeft = (kFrameSize.x - tabs * tabWidth - (tabs - 1) * tabGap) / 2;
    for (int i = 0; i < kPageCount; ++i) {
        SceneObject& tab =
            element(box, std::string("Tab ") + kPageNames[i],
                    Vec2(tabsLeft + static_cast<float>(i) * (tabWidth + tabGap), 62), Vec2(tabWidth, 42));
        tabs_.emplace_back(&button(tab, kButton, {binding("showPage", i)}));
        caption(tab, kPageNames[i], 24);
    }
    // The value pages come before kKeys in the enum, so its number is also their count. A new
    // value page has to be placed before it.
    rows_.resize(kKeys);
    for (int i = 0; i < kPageCount; ++i) {
        SceneObject& page =
            element(box, std::string("Page ") + kPageNames[i], Vec2(0, 118), Vec2(kFrameSize.x, 420));
        pages_.emplace_back(&page);
        // The keys page gets cells instead of rows; rows_ has no entry for it.
        if (i == kKeys)
            buildKeysPage(page);
        else
            buildValuePage(page, i);
    }

    SceneObject& msg = element(box, "Message", Vec2(40, 542), Vec2(kFrameSize.x - 80, 26));
    messageLabel_ = &text(msg, "", 19, TextAlign::Center, kDim);
    messageLabel_->wrap = true;

    // Under the keys page's two columns, so the focus walks down from each to one of them.
    SceneObject& reset = element(box, "Reset", Vec2(kKeysLeft + kNameWidth + kGap, -18), Vec2(kCellWidth, 48),
                                 Vec2(0, 1), Vec2(0, 1));
    button(reset, kButton, {object().path() + ":OptionsScreen.resetToDefaults"});
    caption(reset, "RESET TO DEFAULTS", 22);
    SceneObject& back = element(box, "Back", Vec2(kKeysLeft + kNameWidth + kCellWidth + 2 * kGap, -18),
                                Vec2(kCellWidth, 48), Vec2(0, 1), Vec2(0, 1));
    button(back, kTabOn, {object().path() + ":OptionsScreen.toggleOptions(false)"});
    caption(back, "BACK", 24);
    panel.setActive(false);
}

// Adds one line for each setting: name, left arrow, value button, right arrow. The row number is
// written into the call strings and must equal the position in rows_, which holds because both
// follow the same loop.
void OptionsScreen::buildValuePage(SceneObject& page, int index) {
    const std::vector<Setting>& settings = settingsOf(index);
    std::vector<Row>& rows = rows_[static_cast<size_t>(index)];
    for (size_t r = 0; r < settings.size(); ++r) {
        const Setting& setting = settings[r];
        const int n = static_cast<int>(r);
        // Within a line of 840 the left arrow spans 410 to 450, the value 458 to 774 and the right
        // arrow 782 to 822.
        SceneObject& line = element(page, setting.name, Vec2(60, static_cast<float>(r) * kValueRowHeight),
                                    Vec2(kFrameSize.x - 120, 48));
        Row row;
        row.name = &text(element(line, "Name", Vec2(0, 0), Vec2(400, 48)), setting.name, 24, TextAlign::Left);
        SceneObject& less = element(line, "Less", Vec2(410, 4), Vec2(40, 40));
        // The arrows are for the pointer only. Left out of the menu focus, they let it go from
        // value to value, where left and right make the same calls.
        button(less, kButton, {binding("lower", n)}).navigable = false;
        caption(less, "<", 26);
        SceneObject& value = element(line, "Value", Vec2(458, 0), Vec2(316, 48));
        Button& b = button(value, kButton, {binding("press", n)});
        b.onLeft = {binding("lower", n)};
        b.onRight = {binding("raise", n)};
        row.button = &b;
        // Toggles and choices leave row.bar empty; refresh touches it only for sliders.
        if (setting.kind == Setting::Slider) {
            SceneObject& bar = element(value, "Bar", Vec2(12, -8), Vec2(292, 6), Vec2(0, 1), Vec2(0, 1));
            Slider& s = bar.addComponent<Slider>();
            s.fillColor = kTabOn;
            s.backgroundColor = Color{0, 0, 0, 0.45f};
            row.bar = &s;
        }
        row.value = &caption(value, "", 24);
        SceneObject& more = element(line, "More", Vec2(782, 4), Vec2(40, 40));
        button(more, kButton, {binding("raise", n)}).navigable = false;
        caption(more, ">", 26);
        rows.push_back(row);
    }
}

// Lays out a heading line and then one line for each action with two cells, whose numbers tie the
// buttons to cells_.
void OptionsScreen::buildKeysPage(SceneObject& page) {
    const float nameWidth = kNameWidth, cellWidth = kCellWidth, gap = kGap, left = kKeysLeft;
    text(element(page, "Action", Vec2(left, 0), Vec2(nameWidth, 26)), "ACTION", 18, TextAlign::Left, kDim);
    text(element(page, "Keys", Vec2(left + nameWidth + gap, 0), Vec2(cellWidth, 26)), "KEYBOARD AND MOUSE",
         18, TextAlign::Center, kDim);
    text(element(page, "Pad", Vec2(left + nameWidth + cellWidth + 2 * gap, 0), Vec2(cellWidth, 26)),
         "GAMEPAD", 18, TextAlign::Center, kDim);
    const auto& actions = Options::actions();
    for (size_t a = 0; a < actions.size(); ++a) {
        // The headings take the first 26 units, so action 3 starts at 26 + 3 * 28 = 110. Each line
        // is 3 units lower than its row, which leaves a gap between them.
        const float y = 26 + static_cast<float>(a) * kKeyRowHeight;
        SceneObject& line =
            element(page, actions[a].id, Vec2(left, y), Vec2(kFrameSize.x - 2 * left, kKeyRowHeight - 3));
        actionNames_.emplace_back(&text(element(line, "Name", Vec2(0, 0), Vec2(nameWidth, kKeyRowHeight - 3)),
                                        actions[a].label, 19, TextAlign::Left));
        for (int column = 0; column < 2; ++column) {
            // Cells start at 340 and 620 within the line, which is 380 and 660 on the page, under
            // their headings.
            SceneObject& cell =
                element(line, column == 0 ? "Keys" : "Pad",
                        Vec2(nameWidth + gap + static_cast<float>(column) * (cellWidth + gap), 0),
                        Vec2(cellWidth, kKeyRowHeight - 3));
            Cell c;
            // The pad cell of action 2 is number 5. rebind, refresh and finishRebinding take it
            // apart with / 2 and % 2, so cells_ must be filled in this same order.
            c.button = &button(cell, kButton, {binding("rebind", static_cast<int>(a) * 2 + column)});
            c.text = &caption(cell, "", 18);
            cells_.push_back(c);
        }
    }
}

// Copies the current Options into the widgets of the page shown and writes nothing back, so it can
// run after any change and on each frame.
void OptionsScreen::refresh() {
    if (!built_) return;
    const Options& o = options();
    if (page_ == kKeys) {
        for (size_t i = 0; i < cells_.size(); ++i) {
            Label* l = cells_[i].text.get();
            if (!l) continue;
            const int action = static_cast<int>(i / 2);
            const Options::Column column = i % 2 == 0 ? Options::Column::Keys : Options::Column::Pad;
            const bool waiting = rebinding_ == static_cast<int>(i);
            l->text = waiting ? (column == Options::Column::Keys ? "Press a key..." : "Press a button...")
                              : describeColumn(o, action, column);
            l->color = waiting ? kWaiting : kText;
        }
        // With clashed_ at -1 no action matches and all names return to the plain colour.
        for (size_t a = 0; a < actionNames_.size(); ++a)
            if (Label* l = actionNames_[a].get())
                l->color = static_cast<int>(a) == clashed_ ? kWaiting : kText;
        return;
    }
    const std::vector<Setting>& settings = settingsOf(page_);
    std::vector<Row>& rows = rows_[static_cast<size_t>(page_)];
    for (size_t r = 0; r < settings.size() && r < rows.size(); ++r) {
        const Setting& setting = settings[r];
        const float v = setting.get(o);
        // Stays blank for a choice whose index is off its list and which has no unlisted text.
        std::string shown;
        if (setting.kind == Setting::Slider) {
            shown = setting.text(v);
            if (Slider* s = rows[r].bar.get()) s->value = setting.fill(v);
        } else if (v >= 0 && v < static_cast<float>(setting.choices.size())) {
            shown = setting.choices[static_cast<size_t>(v)];
        } else if (setting.unlisted) {
            shown = setting.unlisted(o);
        }
        if (Label* l = rows[r].value.get()) l->text = shown;
    }
}

// Serves both arrows, the focus keys and press. The row counts within the page shown, and a number
// outside it is ignored.
void OptionsScreen::step(int row, int direction) {
    const std::vector<Setting>& settings = settingsOf(page_);
    if (row < 0 || row >= static_cast<int>(settings.size())) return;
    const Setting& setting = settings[static_cast<size_t>(row)];
    Options& o = options();
    const float v = setting.get(o);
    if (setting.kind == Setting::Slider) {
        // At the end of the range next returns the value unchanged, and then nothing is set; the
        // click still sounds.
        const float n = setting.next(v, direction);
        if (n != v) setting.set(o, n);
    } else {
        // Choices go round; one not on the list (a size set from the console) starts from its end.
        const int count = static_cast<int>(setting.choices.size());
        const int at = static_cast<int>(v);
        // Adding count keeps the remainder from going negative: with 8 sizes, down from 0 gives 7
        // and up from 7 gives 0. From -1, up gives 0 and down gives 7. A toggle flips in either
        // direction.
        const int n = at < 0 ? (direction > 0 ? 0 : count - 1) : (at + direction + count) % count;
        setting.set(o, static_cast<float>(n));
    }
    nav::click(btnSound);
    refresh();
}

void OptionsScreen::lower(int row) {
    step(row, -1);
}

void OptionsScreen::raise(int row) {
    step(row, 1);
}

void OptionsScreen::press(int row) {
    const std::vector<Setting>& settings = settingsOf(page_);
    // A click on a slider's value does not guess where the player meant it to go.
    if (row >= 0 && row < static_cast<int>(settings.size()) &&
        settings[static_cast<size_t>(row)].kind != Setting::Slider)
        step(row, 1);
}

// Only starts the wait. The control arrives in a later frame, where finishRebinding picks it up.
void OptionsScreen::rebind(int cell) {
    if (cell < 0 || cell >= static_cast<int>(cells_.size())) return;
    // An earlier wait is given up first. Called after beginControlCapture, this would end the new
    // capture instead.
    endRebinding();
    rebinding_ = cell;
    const bool pad = cell % 2 == 1;
    Input::of(game()).beginControlCapture(pad ? Input::CaptureKind::Gamepad
                                              : Input::CaptureKind::KeyboardMouse);
    const char* action = Options::actions()[static_cast<size_t>(cell / 2)].label;
    setMessage(std::string(pad ? "Press the gamepad button for " : "Press the key or mouse button for ") +
               action + " (Escape keeps the old one)");
    nav::click(btnSound);
    refresh();
}

// Polled by frame while a cell waits. It returns at once until the capture is over, then binds
// what was pressed or keeps the old controls, and frees Input for normal use.
void OptionsScreen::finishRebinding() {
    Input& in = Input::of(game());
    const Input::CaptureState state = in.captureState();
    if (rebinding_ < 0 || state == Input::CaptureState::Waiting) return;
    const int action = rebinding_ / 2;
    const Options::Column column = rebinding_ % 2 == 0 ? Options::Column::Keys : Options::Column::Pad;
    const std::string label = Options::actions()[static_cast<size_t>(action)].label;
    if (state == Input::CaptureState::Taken) {
        const Control control = in.capturedControl();
        Options::Rebound rebound;
        if (options().bind(action, column, control, &rebound)) {
            clashed_ = rebound.clashedWith;
            // The control belonged to another action. The message names both, along with the first
            // control the other one got in return, as in "E was Jump's: Fire has it now, Jump
            // takes Q".
            if (clashed_ >= 0) {
                const std::string other = Options::actions()[static_cast<size_t>(clashed_)].label;
                std::string given = rebound.given.empty() ? "" : rebound.given.front().label();
                setMessage(control.label() + " was " + other + "'s: " + label + " has it now, " + other +
                           (given.empty() ? " keeps its other controls" : " takes " + given));
            } else {
                setMessage(label + ": " + control.label());
            }
        }
    } else {
        // The capture ended without a control, so Options is left alone.
        setMessage(label + " keeps its controls");
    }
    // Cleared before refresh, which would otherwise still draw the cell as waiting.
    rebinding_ = -1;
    in.endControlCapture();
    refresh();
}

// Drops a wait without binding anything. It does nothing when no cell waits, so callers need not
// check first. The message is left to them.
void OptionsScreen::endRebinding() {
    if (rebinding_ < 0) return;
    rebinding_ = -1;
    Input::of(game()).endControlCapture();
    refresh();
}

void OptionsScreen::resetToDefaults() {
    Options& o = options();
    // Cleared before the repaint, so no action stays marked for a clash that the reset has made
    // pointless.
    clashed_ = -1;
    endRebinding();
    switch (page_) {
        case kAim:
            o.resetAim();
            break;
        case kSound:
            o.resetSound();
            break;
        case kDisplay:
            o.resetDisplay();
            break;
        // The keys page ends up here, being the only page without a case of its own.
        default:
            o.resetBindings();
            break;
    }
    setMessage(std::string(kPageNames[page_]) + ": back to the game's defaults");
    nav::click(btnSound);
    refresh();
}

// The text is kept apart from the label, so message() can return it without reading the widget.
void OptionsScreen::setMessage(const std::string& s) {
    message_ = s;
    if (Label* l = messageLabel_.get()) l->text = s;
}

void OptionsScreen::frame() {
    if (!isOpen()) return;
    // While a cell waits, the rest of the frame is skipped, the frame that ends the wait included.
    // A back key pressed as the answer, or to cancel, therefore does not close the screen in that
    // frame.
    if (rebinding_ >= 0) {
        finishRebinding();
        return;
    }
    // The options may change from elsewhere (the console, a fullscreen key): show them as they are.
    refresh();
    if (Input::of(game()).getButtonUp(backButton)) toggleOptions(false);
}

// These method names are the ones written into the buttons' call strings, so a renamed method must
// be changed in both places. The three properties have no setter and can only be read.
void OptionsScreen::reflect(TypeBuilder<OptionsScreen>& t) {
    t.field("btnSound", &OptionsScreen::btnSound)
        .field("backButton", &OptionsScreen::backButton)
        .method("toggleOptions", &OptionsScreen::toggleOptions)
        .method("showPage", &OptionsScreen::showPage)
        .method("lower", &OptionsScreen::lower)
        .method("raise", &OptionsScreen::raise)
        .method("press", &OptionsScreen::press)
        .method("rebind", &OptionsScreen::rebind)
        .method("resetToDefaults", &OptionsScreen::resetToDefaults);
    t.property<bool>(
        "isOpen", [](const OptionsScreen& s) { return s.isOpen(); }, nullptr);
    t.property<int>(
        "page", [](const OptionsScreen& s) { return s.page(); }, nullptr);
    t.property<std::string>(
        "message", [](const OptionsScreen& s) { return s.message(); }, nullptr);
}

}  // namespace game
