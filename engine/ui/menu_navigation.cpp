#include "engine/ui/menu_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/picture.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

struct Candidate {
    Button* button;
    Rect rect;
};

// The buttons that may take the focus now, with their places on screen.
std::vector<Candidate> candidates(const UiSystem& ui, Scene& scene) {
    std::vector<Candidate> out;
    for (const UiSystem::Element& e : ui.focusable(scene))
        out.push_back({e.object->getComponent<Button>(), e.rect});
    return out;
}

}  // namespace

Button* MenuNavigation::focused() const {
    const UiSystem* ui = game().subsystem<UiSystem>();
    return ui ? ui->focus() : nullptr;
}

void MenuNavigation::move(Vec2 direction) {
    UiSystem* ui = game().subsystem<UiSystem>();
    if (!ui) return;
    const std::vector<Candidate> list = candidates(*ui, *scene());
    if (list.empty()) return;
    Button* current = ui->focus();
    auto at = std::find_if(list.begin(), list.end(), [&](const Candidate& c) { return c.button == current; });
    if (at == list.end()) {
        Button* start = first.get();
        auto preferred =
            std::find_if(list.begin(), list.end(), [&](const Candidate& c) { return c.button == start; });
        if (preferred == list.end())
            preferred =
                std::min_element(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
                    return std::tie(a.rect.y, a.rect.x) < std::tie(b.rect.y, b.rect.x);
                });
        ui->setFocus(preferred->button);
        return;
    }
    const Vec2 from = at->rect.centre();
    const Vec2 d = glm::normalize(direction);
    // A button level with the focused one (its row when moving sideways, its column when moving
    // up or down) goes before any other, however near that other is.
    auto level = [&](const Rect& r) {
        const Rect& f = at->rect;
        return std::abs(d.x) > std::abs(d.y) ? r.y < f.y + f.height && f.y < r.y + r.height
                                             : r.x < f.x + f.width && f.x < r.x + r.width;
    };
    Button* best = nullptr;
    std::tuple<bool, float> bestScore{true, std::numeric_limits<float>::max()};
    for (const Candidate& c : list) {
        if (c.button == current) continue;
        const Vec2 v = c.rect.centre() - from;
        const float along = glm::dot(v, d);
        // Straight ahead beats nearer but far off to the side, and what lies more to the side
        // than ahead (a button just right of this one but far below) is not that way at all.
        const float aside = std::abs(v.x * d.y - v.y * d.x);
        if (along <= 1 || along < aside / 2) continue;
        const std::tuple<bool, float> score{!level(c.rect), along + 2 * aside};
        if (score < bestScore) {
            bestScore = score;
            best = c.button;
        }
    }
    if (best) ui->setFocus(best);
}

bool MenuNavigation::press() {
    UiSystem* ui = game().subsystem<UiSystem>();
    Button* b = ui ? ui->focus() : nullptr;
    // Not through a panel that has come up over it (a loading screen, an ad).
    if (!b || !ui->mayHaveFocus(*scene(), *b)) return false;
    return b->click();
}

void MenuNavigation::frame() {
    const Input& in = Input::of(game());
    if (in.getButtonDown(up)) move({0, -1});
    if (in.getButtonDown(down)) move({0, 1});
    // A focused choice or slider takes left and right for itself, unless a panel covers it.
    Button* focus = focused();
    if (const UiSystem* ui = game().subsystem<UiSystem>(); focus && ui && !ui->mayHaveFocus(*scene(), *focus))
        focus = nullptr;
    if (in.getButtonDown(left) && !(focus && focus->step(-1))) move({-1, 0});
    if (in.getButtonDown(right) && !(focus && focus->step(1))) move({1, 0});
    if (in.getButtonDown(submit)) press();
}

void MenuNavigation::reflect(TypeBuilder<MenuNavigation>& t) {
    t.field("up", &MenuNavigation::up)
        .field("down", &MenuNavigation::down)
        .field("left", &MenuNavigation::left)
        .field("right", &MenuNavigation::right)
        .field("submit", &MenuNavigation::submit)
        .field("first", &MenuNavigation::first)
        .method("move", &MenuNavigation::move)
        .method("press", &MenuNavigation::press);
}

}  // namespace engine
