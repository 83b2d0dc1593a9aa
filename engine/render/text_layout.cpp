#include "engine/render/text_layout.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {
namespace {

// Text is baked at these heights and scaled from the nearest larger one, so small labels stay
// crisp and big titles are not blown-up small glyphs.
constexpr float kBakedSizes[] = {18, 32, 64};

// What the game's texts are written in: Latin with its accented letters, and the few signs
// beyond it a text may use. Every baked glyph costs start-up time (the whole blocks of arrows and
// symbols once were a third of it), and anything else shows as a question mark.
const ImWchar* glyphRanges() {
    static const ImWchar ranges[] = {
        0x0020, 0x00FF,  // Latin and Latin-1
        0x2013, 0x2014,  // dashes
        0x2018, 0x201E,  // quotes
        0x2022, 0x2022,  // bullet
        0x2026, 0x2026,  // ellipsis
        0x20AC, 0x20AC,  // euro
        0x2190, 0x2193,  // arrows
        0x2605, 0x2606,  // stars
        0,
    };
    return ranges;
}

// Bytes in the UTF-8 sequence starting at `s` (at least 1).
int utf8Length(const char* s) {
    unsigned char c = static_cast<unsigned char>(*s);
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

}  // namespace

void FontAtlasDeleter::operator()(ImFontAtlas* atlas) const {
    delete atlas;
}

BakedFonts bakeGameFonts() {
    BakedFonts baked;
    baked.atlas.reset(new ImFontAtlas());
    ImFontAtlas& atlas = *baked.atlas;
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    std::ifstream in(kGameFontFile, std::ios::binary);
    std::vector<char> fontData{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    baked.fontFileRead = !fontData.empty();
    if (!baked.fontFileRead) {
        atlas.AddFontDefault();
    } else {
        for (float size : kBakedSizes) {
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = false;
            cfg.OversampleH = size < 24 ? 2 : 1;
            cfg.PixelSnapH = size < 24;
            atlas.AddFontFromMemoryTTF(fontData.data(), static_cast<int>(fontData.size()), size, &cfg,
                                       glyphRanges());
        }
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    // The atlas is never rebuilt: the copy of the font file it keeps for each size (three times
    // the file) can go once the glyphs are measured.
    atlas.ClearInputData();
    return baked;
}

std::vector<ImFont*> fontsOf(ImFontAtlas& atlas) {
    std::vector<ImFont*> fonts;
    for (ImFont* font : atlas.Fonts) fonts.push_back(font);
    return fonts;
}

ImFont* fontFor(const std::vector<ImFont*>& fonts, float size) {
    for (ImFont* f : fonts)
        if (f->FontSize >= size) return f;
    return fonts.back();
}

std::vector<TextLine> layOutText(ImFont& font, std::string_view text, float size, float width, bool wrap) {
    const float scale = size / font.FontSize;
    const char* s = text.data();
    const char* end = s + text.size();
    std::vector<TextLine> lines;
    auto add = [&](const char* a, const char* b) {
        while (b > a && b[-1] == ' ') --b;
        lines.push_back({std::string_view(a, static_cast<size_t>(b - a)),
                         a < b ? font.CalcTextSizeA(size, FLT_MAX, 0, a, b).x : 0.0f});
    };
    while (s <= end) {
        const char* nl = std::find(s, end, '\n');
        const char* stop = nl;
        if (wrap && width > 0 && s < nl) {
            const char* w = font.CalcWordWrapPositionA(scale, s, nl, width);
            if (w <= s) w = std::min(s + utf8Length(s), nl);
            stop = std::min(w, nl);
        }
        add(s, stop);
        if (stop == nl) {
            if (nl == end) break;
            s = nl + 1;
            continue;
        }
        s = stop;
        while (s < nl && (*s == ' ' || *s == '\t')) ++s;
        if (s == nl) {
            if (nl == end) break;
            s = nl + 1;
        }
    }
    return lines;
}

TextMetrics::TextMetrics() : baked_(bakeGameFonts()), fonts_(fontsOf(*baked_.atlas)) {
    // The pixels are for drawing; only the glyphs' measures are needed here.
    baked_.atlas->ClearTexData();
}

std::vector<TextLine> TextMetrics::lines(std::string_view text, const TextStyle& style, float width) const {
    return layOutText(*fontFor(fonts_, style.size), text, style.size, width, style.wrap);
}

}  // namespace engine
