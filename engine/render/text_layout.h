#pragma once
// How text is laid out in a rectangle: the game's font baked at a few heights, the lines a text
// breaks into (at its line breaks, and at word ends within the rectangle's width when it wraps)
// and how wide each is. The 2D painter draws with these; TextMetrics lays text out the same way
// without a GL context, to check what fits where.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/draw_list_2d.h"

struct ImFont;
struct ImFontAtlas;

namespace engine {

constexpr const char* kGameFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontAtlasDeleter {
    void operator()(ImFontAtlas* atlas) const;
};
using FontAtlasPtr = std::unique_ptr<ImFontAtlas, FontAtlasDeleter>;

// The game's font rasterised into one atlas at every baked height, smallest first: no GL and no
// ImGui context needed, so it can be made on a thread of its own. When the font file cannot be
// read the atlas' own font stands in (`fontFileRead` false).
struct BakedFonts {
    FontAtlasPtr atlas;
    bool fontFileRead = false;
};
BakedFonts bakeGameFonts();
// The baked fonts of `atlas`, smallest first.
std::vector<ImFont*> fontsOf(ImFontAtlas& atlas);

struct TextLine {
    std::string_view text;  // trailing spaces left out
    float width = 0;        // pixels
};

// The font drawn at `size`: the first of `fonts` (smallest first) at least that tall, scaled
// down, or the largest.
ImFont* fontFor(const std::vector<ImFont*>& fonts, float size);
// The lines of `text` at `size` pixels in a rectangle `width` wide.
std::vector<TextLine> layOutText(ImFont& font, std::string_view text, float size, float width, bool wrap);

class TextMetrics {
  public:
    TextMetrics();
    // The lines `text` is drawn in with `style` in a rectangle `width` pixels wide; each line is
    // `style.size` tall.
    std::vector<TextLine> lines(std::string_view text, const TextStyle& style, float width) const;

  private:
    BakedFonts baked_;
    std::vector<ImFont*> fonts_;
};

}  // namespace engine
