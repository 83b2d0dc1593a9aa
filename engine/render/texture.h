#pragma once
// A picture the overlay, the UI and sprites draw with. A texture is an asset: fields hold
// Asset<Texture> and scene files name it. The names "crosshair", "scope", "star", "coin", "lock"
// and "white" are drawn in code; any other name loads assets/textures/<name>.png. The pixels stay
// in memory; the GL backend uploads a texture the first time it is drawn.

#include <cstdint>
#include <memory>

#include "engine/assets/asset.h"
#include "engine/render/image.h"

namespace engine {

class Texture {
  public:
    explicit Texture(Image image);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const Image& image() const { return image_; }

    // Unique for the life of the process; GPU copies are keyed on it.
    std::uint64_t id() const { return id_; }
    // Expires when the texture is gone, so a GPU copy can be let go.
    std::weak_ptr<const void> lifetime() const { return alive_; }

    static AssetKind& assetKind();

  private:
    Image image_;
    std::uint64_t id_;
    std::shared_ptr<const int> alive_;
};

}  // namespace engine
