#pragma once
// Paints a DrawList2D with Dear ImGui's draw lists and its OpenGL 3 backend: rectangles, pictures
// and text in DejaVu Sans. Owns the ImGui context; textures are uploaded on first use and let go
// once their Texture is gone.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list_2d.h"

union SDL_Event;
struct ImFont;
struct ImDrawList;

namespace engine {

class Window;

class GlPainter2D {
  public:
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit GlPainter2D(Window& window);
    ~GlPainter2D();
    GlPainter2D(const GlPainter2D&) = delete;
    GlPainter2D& operator=(const GlPainter2D&) = delete;

    // Lets ImGui see window input (for any ImGui window drawn in the frame).
    void processEvent(const SDL_Event& event);
    void paint(const std::vector<DrawItem>& items, int width, int height);

  private:
    struct GpuTexture {
        GLuint id = 0;
        std::weak_ptr<const void> owner;
    };
    void uploadFontAtlas();
    GLuint textureFor(const Texture& texture);
    void releaseUnusedTextures();
    ImFont* fontFor(float size) const;
    void addText(ImDrawList& dl, const DrawItem& item) const;

    Window& window_;
    std::vector<ImFont*> fonts_;  // smallest baked size first
    GLuint fontTexture_ = 0;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    int framesSinceSweep_ = 0;
};

}  // namespace engine
