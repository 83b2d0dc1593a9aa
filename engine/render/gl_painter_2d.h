#pragma once
// Paints a DrawList2D: rectangles, pictures and text in DejaVu Sans, laid out as text_layout.h
// lays it. Dear ImGui builds the triangles; they are drawn here with one small shader for each
// kind, so a plain panel reads no texture and an opaque one blends nothing (on a software
// renderer the panels of a menu cost more than its 3D view). Owns the ImGui context; textures are uploaded on
// first use and let go once their Texture is gone.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list_2d.h"
#include "engine/render/gl_program.h"
#include "engine/render/text_layout.h"

struct ImDrawData;
struct ImDrawList;
struct ImFont;

namespace engine {

class GlPainter2D {
  public:
    // Null, with the reason in `error`, when its shaders cannot be built.
    static std::unique_ptr<GlPainter2D> create(std::string& error);
    // Starts baking the font on a thread of its own, for the next painter made: a game calls it
    // before it opens its window, which takes longer.
    static void bakeFontsAhead();
    ~GlPainter2D();
    GlPainter2D(const GlPainter2D&) = delete;
    GlPainter2D& operator=(const GlPainter2D&) = delete;

    void paint(const std::vector<DrawItem>& items, int width, int height);

  private:
    struct GpuTexture {
        GLuint id = 0;
        std::weak_ptr<const void> owner;
    };
    GlPainter2D();
    bool setUp(std::string& error);
    void uploadFontAtlas();
    GLuint textureFor(const Texture& texture);
    void releaseUnusedTextures();
    void addText(ImDrawList& dl, const DrawItem& item) const;
    void draw(const ImDrawData& data, int width, int height);

    FontAtlasPtr atlas_;
    std::vector<ImFont*> fonts_;  // smallest baked size first
    // Plain colour (blended, or not at all for opaque rectangles), glyphs from the font atlas,
    // pictures.
    GlProgram plain_, glyphs_, pictures_;
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
    GLuint fontTexture_ = 0;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    int framesSinceSweep_ = 0;
};

}  // namespace engine
