/*
 * Makes textures from a finished image or from a paint function, and loads them by name as assets.
 * The loader tries the built-in painters first, then refuses names that are not plain, then reads
 * a PNG from the textures folder. Each texture takes its own id and a token whose weak pointers
 * expire with it.
 */
#include "engine/render/texture.h"

#include <atomic>

#include "engine/render/builtin_textures.h"

namespace engine {
namespace {
// Atomic, so textures made on different threads still get different ids; the first is 1.
std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// Asset names are plain file stems: nothing that climbs out of the textures folder.
bool isPlainName(std::string_view name) {
    // A slash further in is accepted, so "ui/star" leads to ui/star.png under the textures folder.
    if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') return false;
    for (char c : name)
        if (c == '\\' || c == '\0') return false;
    return true;
}
}  // namespace

Texture::Texture(Image image)
    : image_(std::move(image)), id_(nextTextureId()), alive_(std::make_shared<int>(0)) {}

Texture::Texture(std::function<Image()> paint)
    : paint_(std::move(paint)), id_(nextTextureId()), alive_(std::make_shared<int>(0)) {}

const Image& Texture::image() const {
    // Threads that ask at the same time wait for one painting. If paint_ throws, the flag stays
    // unset and the next call tries again.
    if (paint_) std::call_once(painted_, [this] { image_ = paint_(); });
    return image_;
}

AssetKind& Texture::assetKind() {
    static AssetKind kind = [] {
        AssetKind k("texture");
        k.setLoader([](std::string_view name, std::string& error) -> std::shared_ptr<const void> {
            // A built-in name wins over a file of the same name, and nothing is painted yet.
            if (BuiltinPainter paint = builtinTexturePainter(name))
                return std::make_shared<const Texture>(paint);
            if (!isPlainName(name)) {
                error = "not a texture name";
                return nullptr;
            }
            std::filesystem::path file = AssetKind::root() / "textures" / (std::string(name) + ".png");
            // Without an error code a name too long for the file system threw out of the game.
            if (std::error_code ec; !std::filesystem::exists(file, ec)) {
                error = file.string() + " does not exist";
                return nullptr;
            }
            Image img;
            if (!Image::readPng(file, img, error)) return nullptr;
            return std::make_shared<const Texture>(std::move(img));
        });
        return k;
    }();
    return kind;
}

}  // namespace engine
