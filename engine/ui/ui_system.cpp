#include "engine/ui/ui_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "engine/input/event_pump.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/overlay.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_world.h"

namespace engine {
namespace {

Color tinted(const Color& c, const Color& tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

// Reference pixels to screen pixels: p * scale + offset per axis.
struct Mapping {
    Vec2 scale;
    Vec2 offset;
    Vec2 apply(Vec2 p) const { return p * scale + offset; }
};

// A negative scale swaps the corners, so they are sorted again to keep width and height from going
// negative. With scale -1 and offset 0, x from 10 to 30 comes out as x -30, width 20.
Rect mapped(const Rect& r, const Mapping& m) {
    const Vec2 a = m.apply(r.min()), b = m.apply(r.max());
    const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The one rule of what the UI draws and in which order: the drawing canvases in turn (see
// UiWorld::drawingCanvases), each depth-first through its active objects, except the subtree of an
// enabled canvas further down, which is a root of its own drawn in its own turn. `visit` gets an
// object and what its parent passed down, and returns what the object's children get.
template <class State, class Visit>
void walkFrom(SceneObject& obj, const State& parent, Visit& visit) {
    if (!obj.activeInHierarchy()) return;
    const State mine = visit(obj, parent);
    for (Transform* child : obj.transform().children()) {
        SceneObject& o = child->object();
        // Checked before the canvas test: most children a hidden panel has are switched off.
        if (!o.activeInHierarchy()) continue;
        if (const Canvas* inner = o.getComponent<Canvas>(); inner && inner->isEnabled()) continue;
        walkFrom(o, mine, visit);
    }
}

template <class State, class Visit>
void walk(Scene& scene, const State& root, Visit&& visit) {
    const UiWorld* world = scene.findExt<UiWorld>();
    if (!world) return;
    for (Canvas* canvas : world->drawingCanvases()) walkFrom(canvas->object(), root, visit);
}

// What a parent passes down in the layout: its rectangle in reference pixels and the mapping of
// those to the screen.
struct Placement {
    Rect rect;
    Mapping map;
};

}  // namespace

UiSystem::UiSystem(Game& game, Renderer* renderer) : game_(game), renderer_(renderer) {
    // The handler holds a weak reference to alive_, which dies with this object. Testing it before
    // handle() keeps a handler still in the pump from using a destroyed UiSystem.
    if (EventPump* pump = game.subsystem<EventPump>()) {
        std::weak_ptr<int> alive = alive_;
        pump->addHandler(EventPump::kUi,
                         [this, alive](const SDL_Event& e) { return !alive.expired() && handle(e); });
    }
}

Button* UiSystem::focus() const {
    return focus_.get();
}

void UiSystem::setFocus(Button* button) {
    focus_ = button;
}

float UiSystem::screenWidth() const {
    return static_cast<float>(renderer_ ? renderer_->width() : Renderer::kDefaultWidth);
}
float UiSystem::screenHeight() const {
    return static_cast<float>(renderer_ ? renderer_->height() : Renderer::kDefaultHeight);
}

std::vector<UiSystem::Element> UiSystem::layout(Scene& scene) const {
    std::vector<Element> out;
    const float w = screenWidth(), h = screenHeight();
    const float scale = RectLayout::screenScale(w, h);
    // The canvas covers the window; in reference pixels that may be wider or taller than 1280 x 720.
    const Placement screen{{0, 0, w / scale, h / scale}, Mapping{Vec2(scale), Vec2(0)}};
    walk(scene, screen, [&out](SceneObject& obj, const Placement& parent) {
        const RectLayout* layout = obj.getComponent<RectLayout>();
        const bool laidOut = layout && layout->isEnabled();
        const Rect rect = laidOut ? layout->place(parent.rect) : parent.rect;
        // The object's own scale grows or shrinks it, and everything under it, about its pivot (a
        // score that pops, a dialog that grows in).
        const Vec2 local(obj.transform().localScale());
        const Vec2 pivot =
            rect.min() + (laidOut ? layout->pivot : Vec2(0.5f)) * Vec2(rect.width, rect.height);
        const Mapping map{parent.map.scale * local, parent.map.apply(pivot - local * pivot)};
        out.push_back({&obj, mapped(rect, map), std::abs(map.scale.y)});
        return Placement{rect, map};
    });
    return out;
}

std::vector<UiSystem::Element> UiSystem::focusable(const std::vector<Element>& layout) {
    std::vector<Element> out;
    for (const Element& e : layout) {
        const Picture* pic = e.object->getComponent<Picture>();
        const Button* b = e.object->getComponent<Button>();
        // A modal panel's blocking picture hides everything drawn under it.
        if (pic && pic->isEnabled() && pic->blocksPointer && !b) out.clear();
        if (b && b->isUsable() && b->navigable && e.rect.width > 0 && e.rect.height > 0) out.push_back(e);
    }
    return out;
}

bool UiSystem::mayHaveFocus(Scene& scene, const Button& button) const {
    for (const Element& e : focusable(scene))
        if (e.object == &button.object()) return true;
    return false;
}

SceneObject* UiSystem::topModal(Scene& scene) const {
    // Asked every frame by the game's input: the same walk as the layout, without the rectangles.
    struct Nothing {};
    SceneObject* top = nullptr;
    walk(scene, Nothing{}, [&top](SceneObject& obj, Nothing) {
        if (const Picture* pic = obj.getComponent<Picture>(); pic && pic->isEnabled() && pic->blocksPointer)
            top = &obj;
        return Nothing{};
    });
    return top;
}

void UiSystem::paint(Scene& scene, DrawList2D& out) const {
    Overlay overlay(out, screenWidth(), screenHeight());
    scene.dispatchOverlay(overlay);
    const std::vector<Element> elements = layout(scene);
    for (const Element& e : elements) {
        const SceneObject& o = *e.object;
        const Button* button = o.getComponent<Button>();
        const bool pressed = button && button->isPressed() && button->isUsable();
        if (const Picture* pic = o.getComponent<Picture>(); pic && pic->isEnabled()) {
            Color c = pressed ? tinted(pic->color, button->pressedTint) : pic->color;
            out.addRect(e.rect, c, pic->texture.get());
        }
        if (const Slider* slider = o.getComponent<Slider>(); slider && slider->isEnabled()) {
            out.addRect(e.rect, slider->backgroundColor);
            Rect fill = e.rect;
            fill.width *= slider->drawnValue();
            out.addRect(fill, slider->fillColor);
        }
        if (const Label* label = o.getComponent<Label>(); label && label->isEnabled())
            out.addText(e.rect, label->text, label->color,
                        TextStyle{label->fontSize * e.scale, label->alignment, label->wrap, label->shadow});
    }
    if (const Button* f = focus_.get())
        for (const Element& e : focusable(elements))
            if (e.object == &f->object()) {
                const float t = std::max(2.0f, 3 * e.scale);
                const Rect& r = e.rect;
                out.addRect({r.x - t, r.y - t, r.width + 2 * t, t}, focusColor);
                out.addRect({r.x - t, r.y + r.height, r.width + 2 * t, t}, focusColor);
                out.addRect({r.x - t, r.y, t, r.height}, focusColor);
                out.addRect({r.x + r.width, r.y, t, r.height}, focusColor);
                break;
            }
}

Button* UiSystem::buttonAt(Scene& scene, Vec2 pixel, bool* blocked) const {
    if (blocked) *blocked = false;
    std::vector<Element> elements = layout(scene);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->rect.contains(pixel)) continue;
        Button* b = it->object->getComponent<Button>();
        // An enabled button that is not interactable still ends the search, so nothing beneath it
        // can be pressed through it. A disabled one is passed over, though a blocking picture on
        // the same object still counts.
        if (b && b->isEnabled()) {
            if (blocked) *blocked = true;
            return b->interactable ? b : nullptr;
        }
        const Picture* pic = it->object->getComponent<Picture>();
        if (pic && pic->isEnabled() && pic->blocksPointer) {
            if (blocked) *blocked = true;
            return nullptr;
        }
    }
    return nullptr;
}

void UiSystem::tell(Button& button, ButtonEvent event) {
    if (watcher_) watcher_(button, event);
}

bool UiSystem::pointerDown(std::int64_t pointer, Vec2 pixel) {
    if (pointersBlocked_) return false;
    // A let-go that never arrived (the window lost the pointer) is made up for first.
    if (auto it = held_.find(pointer); it != held_.end()) {
        Ref<Button> old = it->second;
        held_.erase(it);
        if (old && old->isPressed()) {
            tell(*old, ButtonEvent::Release);
            if (old) old->release();
        }
    }
    focus_ = nullptr;
    bool blocked = false;
    Button* b = buttonAt(game_.scene(), pixel, &blocked);
    if (b && b->isUsable()) {
        Ref<Button> ref(b);
        tell(*b, ButtonEvent::Press);
        if (ref && ref->press()) held_[pointer] = ref;
    }
    return blocked;
}

bool UiSystem::pointerUp(std::int64_t pointer, Vec2 pixel) {
    if (pointersBlocked_) return false;
    auto it = held_.find(pointer);
    if (it == held_.end()) return false;
    Ref<Button> ref = it->second;
    held_.erase(it);
    Button* b = ref.get();
    if (!b) return true;
    if (b->isPressed()) tell(*b, ButtonEvent::Release);
    if (ref) ref->release();
    if (ref && buttonAt(game_.scene(), pixel) == ref.get()) {
        tell(*ref, ButtonEvent::Click);
        if (ref) ref->runClick();
    }
    return true;
}

void UiSystem::replay(Button& button, ButtonEvent event) {
    switch (event) {
        case ButtonEvent::Press:
            focus_ = nullptr;
            button.press();
            return;
        case ButtonEvent::Release:
            button.release();
            return;
        case ButtonEvent::Click:
            button.runClick();
            return;
    }
}

bool UiSystem::handle(const SDL_Event& e) {
    // Mouse positions come in window points, fingers as fractions of the window.
    const Vec2 toPixels = renderer_ ? renderer_->pointerScale() : Vec2(1, 1);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            const Vec2 p = Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * toPixels;
            // SDL doubles every touch as a mouse click; the finger events already did the work,
            // the copy is only kept from the game when it lands on the UI.
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                bool blocked = false;
                buttonAt(game_.scene(), p, &blocked);
                return blocked;
            }
            return e.type == SDL_MOUSEBUTTONDOWN ? pointerDown(-1, p) : pointerUp(-1, p);
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            const Vec2 p(e.tfinger.x * screenWidth(), e.tfinger.y * screenHeight());
            // -1 is the mouse's key in held_, so a finger with that id is moved to -2.
            const std::int64_t id =
                e.tfinger.fingerId == -1 ? -2 : static_cast<std::int64_t>(e.tfinger.fingerId);
            return e.type == SDL_FINGERDOWN ? pointerDown(id, p) : pointerUp(id, p);
        }
        default:
            return false;
    }
}

void UiSystem::render(Scene& scene) {
    if (renderer_) {
        paint(scene, renderer_->drawList2D());
        return;
    }
    // Without a renderer the paint still runs, so the scene's overlay is dispatched all the same.
    DrawList2D discarded;
    paint(scene, discarded);
}

}  // namespace engine
