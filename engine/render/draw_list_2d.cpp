/*
 * Appends rectangles and text in call order, dropping items that would show nothing, such as fully
 * transparent ones.
 */
#include "engine/render/draw_list_2d.h"

namespace engine {

void DrawList2D::addRect(const Rect& rect, const Color& color, const Texture* texture) {
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
    DrawItem item;
    item.rect = rect;
    item.color = color;
    item.texture = texture;
    items_.push_back(std::move(item));
}

void DrawList2D::addText(const Rect& rect, std::string text, const Color& color, const TextStyle& style) {
    // The rectangle may have no width or height, unlike in addRect, because text is only aligned
    // against it.
    if (text.empty() || color.a <= 0 || style.size <= 0) return;
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.rect = rect;
    item.color = color;
    item.text = std::move(text);
    item.style = style;
    items_.push_back(std::move(item));
}

void DrawList2D::erase(size_t index) {
    // An index past the end changes nothing.
    if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace engine
