#pragma once
// Immediate-mode drawing over the 3D view, handed to every Component::paintOverlay each frame.
// Coordinates are screen pixels: (0, 0) is the top-left corner, x grows to the right and y
// downwards, and the bottom-right corner is (screenWidth(), screenHeight()). What is drawn lies
// over the cameras' views and under the UI canvases, in the order it was drawn. The colour
// starts each frame as opaque white and tints everything drawn after it is set.

#include <string>
#include <vector>

#include "engine/render/draw_list_2d.h"
#include "engine/render/texture.h"

namespace engine {

class Overlay {
  public:
    Overlay(DrawList2D& list, float screenWidth, float screenHeight)
        : list_(list), width_(screenWidth), height_(screenHeight) {}

    // The texture stretched over the rectangle, tinted by the current colour.
    void drawTexture(const Rect& rect, const Texture& texture) { list_.addRect(rect, color_, &texture); }
    // A rectangle filled with the current colour.
    void drawRect(const Rect& rect) { list_.addRect(rect, color_); }
    // Text laid out in the rectangle, in the current colour, size and alignment.
    void drawText(const Rect& rect, const std::string& text) { list_.addText(rect, text, color_, text_); }
    // A picture that stands in for the view, such as a raised scope or sights.
    void drawCover(const Rect& rect, const Texture& texture) {
        drawTexture(rect, texture);
        covered_ = true;
        // What was drawn to give way to it goes, latest first so the earlier places hold.
        for (auto it = yielding_.rbegin(); it != yielding_.rend(); ++it) list_.erase(*it);
        yielding_.clear();
    }
    // As drawText, for text that gives way to a cover (help): not drawn in a frame with one,
    // whether the cover comes before or after it.
    void drawYieldingText(const Rect& rect, const std::string& text) {
        if (covered_) return;
        const size_t before = list_.items().size();
        drawText(rect, text);
        if (list_.items().size() > before) yielding_.push_back(before);
    }

    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    float fontSize() const { return text_.size; }
    void setFontSize(float pixels) { text_.size = pixels; }
    TextAlign alignment() const { return text_.align; }
    void setAlignment(TextAlign align) { text_.align = align; }
    void setWrap(bool wrap) { text_.wrap = wrap; }
    void setTextShadow(Color shadow) { text_.shadow = shadow; }

    float screenWidth() const { return width_; }
    float screenHeight() const { return height_; }

  private:
    DrawList2D& list_;
    std::vector<size_t> yielding_;  // places in the list, in the order drawn
    bool covered_ = false;
    float width_, height_;
    Color color_{1, 1, 1, 1};
    TextStyle text_;
};

}  // namespace engine
