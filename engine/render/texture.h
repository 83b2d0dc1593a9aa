#pragma once
// A picture the overlay, the UI and sprites draw with. A texture is an asset: fields hold
// Asset<Texture> and scene files name it. The names "crosshair", "scope", "star", "coin", "lock"
// and "white" are drawn in code, once, when their pixels or size are first asked for (a scene
// naming the scope pays for it only when the scope shows); any other name loads
// assets/textures/<name>.png. The pixels stay in memory; the GL backend uploads a texture the
// first time it is drawn.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/assets/asset.h"
#include "engine/render/image.h"

namespace engine {

class Texture {
  public:
    explicit Texture(Image image);
    // A picture drawn by `paint` when first asked for.
    explicit Texture(std::function<Image()> paint);

    int width() const { return image().width(); }
    int height() const { return image().height(); }
    const Image& image() const;

    // Unique for the life of the process; GPU copies are keyed on it.
    std::uint64_t id() const { return id_; }
    // Expires when the texture is gone, so a GPU copy can be let go.
    std::weak_ptr<const void> lifetime() const { return alive_; }

    static AssetKind& assetKind();

  private:
    std::function<Image()> paint_;
    mutable std::once_flag painted_;
    mutable Image image_;
    std::uint64_t id_;
    std::shared_ptr<const int> alive_;
};

}  // namespace engine
