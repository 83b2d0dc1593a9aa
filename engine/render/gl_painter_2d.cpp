/*
 * Turns a frame's draw items into triangles with ImGui's background draw list and paints them with
 * three small GL programs. Each item's texture id travels through ImGui into its draw command, and
 * draw() picks the program from that id alone. The font atlas is shared by ImGui, the text layout
 * and the glyph texture, so it has to be uploaded before the first paint. Picture textures are
 * cached by Texture id and swept now and then once their owners are gone.
 */
#include "engine/render/gl_painter_2d.h"

#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <future>
#include <string>

#include "engine/core/log.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"

namespace engine {
namespace {
// Counted in calls of paint(), not in time: at 60 paints a second a sweep comes every 10 seconds.
constexpr int kSweepEvery = 600;

// Texture ids that stand for no texture in the draw list: a plain rectangle, and one whose colour
// is opaque. Neither can be a GL texture name (those count up from 1).
const ImTextureID kPlain = reinterpret_cast<ImTextureID>(~std::uintptr_t{0});
const ImTextureID kOpaque = reinterpret_cast<ImTextureID>(~std::uintptr_t{1});

// Maps pixels to clip space and turns y over. On a screen 800 wide, x = 0, 400 and 800 become -1,
// 0 and 1; y = 0 becomes 1, the top edge.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kPlainFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

// The atlas holds glyph coverage in its one channel.
const char* kGlyphFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
}
)";

// Tints by multiplying all four channels, so a white colour leaves the picture as it is and the
// colour's alpha fades it.
const char* kPictureFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

// Each channel is held to 0..1 and stored in a byte, so a value of 1.5 is drawn as 1. The vertex
// attribute set up in setUp() turns the byte back into 0..1.
ImU32 toImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// The one slot shared by bakeFontsAhead() and the constructor. It holds no valid future until a
// bake is started, and none again once get() has taken the result.
std::future<BakedFonts>& fontsBakingAhead() {
    static std::future<BakedFonts> baking;
    return baking;
}

}  // namespace

// If setUp() fails, the half-made painter is destroyed on return. GL names it never got are still
// 0, which the glDelete calls ignore.
std::unique_ptr<GlPainter2D> GlPainter2D::create(std::string& error) {
    std::unique_ptr<GlPainter2D> p(new GlPainter2D());
    if (!p->setUp(error)) return nullptr;
    return p;
}

// Assigning over a bake that is still running waits for it, since a future from std::async blocks
// when its state is dropped.
void GlPainter2D::bakeFontsAhead() {
    fontsBakingAhead() = std::async(std::launch::async, bakeGameFonts);
}

GlPainter2D::GlPainter2D() {
    IMGUI_CHECKVERSION();
    // Waits for the bake if it is not finished. A painter made without one started ahead bakes
    // here, on its own thread.
    BakedFonts baked = fontsBakingAhead().valid() ? fontsBakingAhead().get() : bakeGameFonts();
    if (!baked.fontFileRead)
        Log::error(std::string("font ") + kGameFontFile +
                   " cannot be read (package fonts-dejavu-core); using ImGui's own font");
    atlas_ = std::move(baked.atlas);
    // The font pointers point into the atlas, so they are good only as long as atlas_ lives.
    fonts_ = fontsOf(*atlas_);
    ImGui::CreateContext(atlas_.get());
    ImGuiIO& io = ImGui::GetIO();
    // Without file names ImGui writes no settings or log file into the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Draw lists of more than 64k vertices are drawn in parts.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

// Needs a current GL context. The programs come first, so a shader that does not build leaves no
// buffers behind.
bool GlPainter2D::setUp(std::string& error) {
    if (!plain_.build(kVertex, kPlainFragment, error) || !glyphs_.build(kVertex, kGlyphFragment, error) ||
        !pictures_.build(kVertex, kPictureFragment, error))
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // The element buffer binding is stored in the vertex array, so draw() gets it back by binding
    // vao_ alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    const GLsizei stride = sizeof(ImDrawVert);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(offsetof(ImDrawVert, pos))));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(offsetof(ImDrawVert, uv))));
    glEnableVertexAttribArray(2);
    // Normalised: the colour's bytes 0..255 reach the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(offsetof(ImDrawVert, col))));
    glBindVertexArray(0);

    uploadFontAtlas();
    return true;
}

void GlPainter2D::uploadFontAtlas() {
    ImFontAtlas& atlas = *atlas_;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    // The caller's 2D texture binding is noted here and put back after the upload.
    GLint lastTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The rows are one byte a pixel and tightly packed. With GL's default alignment of 4, a width
    // that is no multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    // ImGui stamps this id on the text's draw commands, and draw() knows glyphs by comparing with
    // it.
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    // On the GPU, the pixels are needed no more.
    atlas.ClearTexData();
}

// The GL context must still be current here; GlRenderer resets its painter first in its own
// destructor for that reason. The ImGui context goes before the atlas it points to.
GlPainter2D::~GlPainter2D() {
    for (auto& [id, tex] : textures_)
        if (tex.id) glDeleteTextures(1, &tex.id);
    glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
    glDeleteVertexArrays(1, &vao_);
    // The context does not own the atlas it was made with.
    ImGui::DestroyContext();
    atlas_.reset();
}

// Returns the GL name for a picture, uploading it on first use, or 0 when it is too large to draw.
// It leaves the new texture bound, which does no harm as draw() binds what each command needs.
GLuint GlPainter2D::textureFor(const Texture& texture) {
    auto it = textures_.find(texture.id());
    if (it != textures_.end()) return it->second.id;
    const Image& img = texture.image();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (img.width() > maxSize || img.height() > maxSize) {
        // Remembered as nothing, so the complaint comes once.
        Log::error("a texture of " + std::to_string(img.width()) + " x " + std::to_string(img.height()) +
                   " pixels is larger than this GPU draws (" + std::to_string(maxSize) + ")");
        textures_[texture.id()] = GpuTexture{0, texture.lifetime()};
        return 0;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.bytes().data());
    // The smaller levels are made here rather than by glGenerateMipmap: the software driver
    // builds the shaders of its blitter for that, which made the first picture of a run cost
    // some fifty milliseconds.
    Image level;
    const Image* above = &img;
    // The minifying filter below reads mipmaps, so the chain must reach 1 x 1 or GL treats the
    // texture as incomplete. A 256 x 64 picture gets levels 1 to 8. From the second round `above`
    // is `level` itself, which is halved before the result replaces it.
    for (GLint i = 1; above->width() > 1 || above->height() > 1; ++i) {
        level = above->halved();
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width(), level.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.bytes().data());
        above = &level;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped, so filtering at an edge does not blend in the opposite side of the picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_[texture.id()] = GpuTexture{id, texture.lifetime()};
    return id;
}

// An entry with id 0 stands for a picture that was too large and has no GL texture to delete. The
// iterator moves on through erase(), as the erased one is no longer valid.
void GlPainter2D::releaseUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlPainter2D::addText(ImDrawList& dl, const DrawItem& item) const {
    ImFont* font = fontFor(fonts_, item.style.size);
    const float size = item.style.size;
    const Rect& r = item.rect;
    const std::vector<TextLine> lines = layOutText(*font, item.text, size, r.width, item.style.wrap);

    // The height of the whole block places its first line. Three lines of size 24 make 72: in a
    // rectangle at y = 10 and 100 high, centred text starts at 24 and bottom text at 38. A block
    // taller than its rectangle starts above it when centred or at the bottom.
    const float total = size * static_cast<float>(lines.size());
    float y = r.y;
    switch (item.style.align) {
        case TextAlign::Left:
        case TextAlign::Center:
        case TextAlign::Right:
            y = r.y + (r.height - total) / 2;
            break;
        case TextAlign::BottomLeft:
        case TextAlign::Bottom:
        case TextAlign::BottomRight:
            y = r.y + r.height - total;
            break;
        default:
            break;
    }
    const ImU32 col = toImColor(item.color);
    const ImU32 shadow = toImColor(item.style.shadow);
    // The shadow's offset grows with the text: 2 pixels at size 28, and never less than 1.
    const float drop = std::max(1.0f, size / 14);
    // Each line is placed across by its own width, so centred and right-aligned lines of different
    // lengths start at different x.
    for (const TextLine& line : lines) {
        float x = r.x;
        switch (item.style.align) {
            case TextAlign::Top:
            case TextAlign::Center:
            case TextAlign::Bottom:
                x = r.x + (r.width - line.width) / 2;
                break;
            case TextAlign::TopRight:
            case TextAlign::Right:
            case TextAlign::BottomRight:
                x = r.x + r.width - line.width;
                break;
            default:
                break;
        }
        if (!line.text.empty()) {
            const char* a = line.text.data();
            const char* b = a + line.text.size();
            // The shadow goes in first, as later triangles cover earlier ones.
            if (item.style.shadow.a > 0) dl.AddText(font, size, ImVec2(x + drop, y + drop), shadow, a, b);
            dl.AddText(font, size, ImVec2(x, y), col, a, b);
        }
        // An empty line draws nothing but still takes its height.
        y += size;
    }
}

void GlPainter2D::paint(const std::vector<DrawItem>& items, int width, int height) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui wants a positive time step each frame. Nothing drawn here is animated, so a fixed one
    // will do.
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    // This list covers the whole display and needs no ImGui window. Items go in one by one, so
    // their order in the list is their order on screen.
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    for (const DrawItem& item : items) {
        const ImVec2 a(item.rect.x, item.rect.y),
            b(item.rect.x + item.rect.width, item.rect.y + item.rect.height);
        if (item.kind == DrawItem::Kind::Text) {
            addText(dl, item);
        } else if (item.texture) {
            // A picture that could not be uploaded gives 0 and is left out.
            if (GLuint tex = textureFor(*item.texture))
                dl.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), a, b, ImVec2(0, 0),
                            ImVec2(1, 1), toImColor(item.color));
        } else {
            // The marker id makes ImGui keep these triangles in a command apart from text and
            // pictures. Popping it brings back the atlas id, which AddText relies on.
            dl.PushTextureID(item.color.a >= 1 ? kOpaque : kPlain);
            dl.AddRectFilled(a, b, toImColor(item.color));
            dl.PopTextureID();
        }
    }
    ImGui::Render();
    draw(*ImGui::GetDrawData(), width, height);
    // Sweeping after the draw keeps textures from being deleted while this frame's commands still
    // name them.
    if (++framesSinceSweep_ >= kSweepEvery) {
        framesSinceSweep_ = 0;
        releaseUnusedTextures();
    }
}

void GlPainter2D::draw(const ImDrawData& data, int width, int height) {
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour's factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
    // Uniforms belong to a program, so each one gets the screen size. The plain one has no sampler
    // to set.
    for (const GlProgram* p : {&plain_, &glyphs_, &pictures_}) {
        p->use();
        p->set("uScreen", screen);
        if (p != &plain_) p->set("uTexture", 0);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // Null, so the first command always binds its program, whatever the loop above left in use.
    const GlProgram* current = nullptr;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // New storage for each list under the same buffer name, so the attribute pointers in the
        // vertex array still hold.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx), list.IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            const ImVec4& clip = cmd.ClipRect;
            // An empty clip shows nothing, and glScissor rejects a negative size.
            if (clip.z <= clip.x || clip.w <= clip.y) continue;
            // ImGui's clip is left, top, right, bottom from the top; GL's scissor counts from the
            // bottom. With height 600, a clip from y = 10 to 50 becomes a box at 550, 40 high.
            glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(static_cast<float>(height) - clip.w),
                      static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
            const ImTextureID tex = cmd.GetTexID();
            const GlProgram* program =
                tex == kPlain || tex == kOpaque                                             ? &plain_
                : tex == reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)) ? &glyphs_
                                                                                            : &pictures_;
            if (program != current) {
                program->use();
                current = program;
            }
            // An opaque rectangle covers what lies under it: nothing to blend.
            if (tex == kOpaque)
                glDisable(GL_BLEND);
            else
                glEnable(GL_BLEND);
            if (program != &plain_)
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(tex)));
            // The index offset is counted in indices and GL wants bytes. VtxOffset is added to
            // every index, which lets 16-bit indices reach past 64k vertices.
            glDrawElementsBaseVertex(
                GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))),
                static_cast<GLint>(cmd.VtxOffset));
        }
    }
    glBindVertexArray(0);
    // Left on, the scissor would also cut the glClear that starts the next frame.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
}

}  // namespace engine
