#pragma once
// Flat drawing over the 3D picture: rectangles (plain or textured) and text, in screen pixels
// from the top-left corner with y growing downwards, drawn in the order they were added. The
// overlay and the UI fill one list a frame; the GL backend paints it and the null backend drops
// it.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/registry/enum_codec.h"

namespace engine {

class Texture;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 centre() const { return {x + width / 2, y + height / 2}; }
    bool operator==(const Rect&) const = default;
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <>
struct EnumNames<TextAlign> {
    static constexpr std::pair<TextAlign, const char*> values[] = {
        {TextAlign::TopLeft, "TopLeft"},        {TextAlign::Top, "Top"},
        {TextAlign::TopRight, "TopRight"},      {TextAlign::Left, "Left"},
        {TextAlign::Center, "Center"},          {TextAlign::Right, "Right"},
        {TextAlign::BottomLeft, "BottomLeft"},  {TextAlign::Bottom, "Bottom"},
        {TextAlign::BottomRight, "BottomRight"}};
};

struct TextStyle {
    float size = 24;  // pixels from the top of one line to the next
    TextAlign align = TextAlign::TopLeft;
    bool wrap = false;  // break lines at the rectangle's width
    // Drawn a little down and right under the text when not fully clear, so light text stays
    // readable over a light sky or snow.
    Color shadow{0, 0, 0, 0};
    bool operator==(const TextStyle&) const = default;
};

struct DrawItem {
    enum class Kind { Rect, Text };
    Kind kind = Kind::Rect;
    Rect rect;
    Color color;
    // Rectangles: the picture stretched over the rectangle, tinted by the colour; none is a
    // plain colour. Valid for the frame it was added in.
    const Texture* texture = nullptr;
    std::string text;
    TextStyle style;
    bool operator==(const DrawItem&) const = default;
};

class DrawList2D {
  public:
    void addRect(const Rect& rect, const Color& color, const Texture* texture = nullptr);
    void addText(const Rect& rect, std::string text, const Color& color, const TextStyle& style);
    const std::vector<DrawItem>& items() const { return items_; }
    // Takes out the item at `index`; the later ones move up a place.
    void erase(size_t index);
    void clear() { items_.clear(); }

  private:
    std::vector<DrawItem> items_;
};

}  // namespace engine
