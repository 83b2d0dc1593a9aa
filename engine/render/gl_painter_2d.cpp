#include "engine/render/gl_painter_2d.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"

namespace engine {
namespace {
// Text is baked at these heights and scaled from the nearest larger one, so small labels stay
// crisp and big titles are not blown-up small glyphs.
constexpr float kBakedSizes[] = {18, 32, 64};
constexpr int kSweepEvery = 600;

ImU32 toImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

const ImWchar* glyphRanges() {
    static const ImWchar ranges[] = {
        0x0020, 0x024F,  // Latin, with the accented letters
        0x2000, 0x206F,  // punctuation: dashes, quotes, ellipsis
        0x20A0, 0x20CF,  // currency signs
        0x2190, 0x21FF,  // arrows
        0x2600, 0x26FF,  // symbols, among them stars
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

GlPainter2D::GlPainter2D(Window& window) : window_(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The game's input decides whether the cursor shows (mouse look hides it).
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;

    ImGui_ImplSDL2_InitForOpenGL(window_.sdl(), window_.glContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // The backend uploads the font atlas as RGBA and keeps its pixels in memory, twice: with
    // three sizes of the full glyph set that is megabytes. Its shaders are made while the atlas
    // holds only the tiny default font, whose texture then goes; the real atlas is uploaded
    // below as one channel and its pixels let go.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts->Clear();
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;

    std::ifstream in(kFontFile, std::ios::binary);
    std::vector<char> fontData{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (fontData.empty()) {
        Log::error(std::string("font ") + kFontFile +
                   " cannot be read (package fonts-dejavu-core); using ImGui's own font");
        fonts_.push_back(io.Fonts->AddFontDefault());
    } else {
        for (float size : kBakedSizes) {
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = false;
            cfg.OversampleH = size < 24 ? 2 : 1;
            cfg.PixelSnapH = size < 24;
            fonts_.push_back(io.Fonts->AddFontFromMemoryTTF(
                fontData.data(), static_cast<int>(fontData.size()), size, &cfg, glyphRanges()));
        }
    }
    uploadFontAtlas();
}

void GlPainter2D::uploadFontAtlas() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    GLint lastTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // White, with the glyph coverage as alpha: what the backend's shader expects of the atlas.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    // The atlas is never rebuilt, so neither its pixels nor the copy of the font file it keeps
    // for each baked size (three times the file) are needed once the glyphs are measured.
    atlas.ClearTexData();
    atlas.ClearInputData();
}

GlPainter2D::~GlPainter2D() {
    for (auto& [id, tex] : textures_)
        if (tex.id) glDeleteTextures(1, &tex.id);
    glDeleteTextures(1, &fontTexture_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void GlPainter2D::processEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
}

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
    for (GLint i = 1; above->width() > 1 || above->height() > 1; ++i) {
        level = above->halved();
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width(), level.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.bytes().data());
        above = &level;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_[texture.id()] = GpuTexture{id, texture.lifetime()};
    return id;
}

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

ImFont* GlPainter2D::fontFor(float size) const {
    for (ImFont* f : fonts_)
        if (f->FontSize >= size) return f;
    return fonts_.back();
}

void GlPainter2D::addText(ImDrawList& dl, const DrawItem& item) const {
    ImFont* font = fontFor(item.style.size);
    const float size = item.style.size;
    const float scale = size / font->FontSize;
    const Rect& r = item.rect;
    const char* s = item.text.data();
    const char* end = s + item.text.size();

    std::vector<std::pair<const char*, const char*>> lines;
    while (s <= end) {
        const char* nl = std::find(s, end, '\n');
        const char* stop = nl;
        if (item.style.wrap && r.width > 0 && s < nl) {
            const char* w = font->CalcWordWrapPositionA(scale, s, nl, r.width);
            if (w <= s) w = std::min(s + utf8Length(s), nl);
            stop = std::min(w, nl);
        }
        lines.emplace_back(s, stop);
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
    const float drop = std::max(1.0f, size / 14);
    for (const auto& [a, b] : lines) {
        const char* trimmed = b;
        while (trimmed > a && trimmed[-1] == ' ') --trimmed;
        float w = font->CalcTextSizeA(size, FLT_MAX, 0, a, trimmed).x;
        float x = r.x;
        switch (item.style.align) {
            case TextAlign::Top:
            case TextAlign::Center:
            case TextAlign::Bottom:
                x = r.x + (r.width - w) / 2;
                break;
            case TextAlign::TopRight:
            case TextAlign::Right:
            case TextAlign::BottomRight:
                x = r.x + r.width - w;
                break;
            default:
                break;
        }
        if (a < trimmed) {
            if (item.style.shadow.a > 0)
                dl.AddText(font, size, ImVec2(x + drop, y + drop), shadow, a, trimmed);
            dl.AddText(font, size, ImVec2(x, y), col, a, trimmed);
        }
        y += size;
    }
}

void GlPainter2D::paint(const std::vector<DrawItem>& items, int width, int height) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Everything here is in drawable pixels, whatever the window's point size.
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    if (io.DeltaTime <= 0) io.DeltaTime = 1e-4f;
    ImGui::NewFrame();
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    for (const DrawItem& item : items) {
        const ImVec2 a(item.rect.x, item.rect.y),
            b(item.rect.x + item.rect.width, item.rect.y + item.rect.height);
        if (item.kind == DrawItem::Kind::Text)
            addText(dl, item);
        else if (item.texture) {
            if (GLuint tex = textureFor(*item.texture))
                dl.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), a, b, ImVec2(0, 0),
                            ImVec2(1, 1), toImColor(item.color));
        } else
            dl.AddRectFilled(a, b, toImColor(item.color));
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (++framesSinceSweep_ >= kSweepEvery) {
        framesSinceSweep_ = 0;
        releaseUnusedTextures();
    }
}

}  // namespace engine
