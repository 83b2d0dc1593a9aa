#pragma once

#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

// The ground of a scene: always static scenery, also below a body. Without heights it is a flat
// plane through the object's origin (plus `center`), facing the object's up axis, `size.x` by
// `size.z` large. With heights it is a height field centred on the object: `columns` samples
// along X per row, rows along Z, spread over `size.x` by `size.z`; a sample's height is its value
// times `size.y`.
class GroundCollider : public Collider {
  public:
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);
    const std::vector<float>& heights() const { return *heights_; }
    int columns() const { return columns_; }
    // Row after row of `columns` samples; no heights: flat.
    void setHeightField(std::vector<float> heights, int columns);
    // The same, reading samples the caller keeps too (a terrain's), without a copy of its own.
    void setHeightField(std::shared_ptr<const std::vector<float>> heights, int columns);

    static void reflect(TypeBuilder<GroundCollider>& t);

  private:
    BuiltShape buildShape(const Vec3& scale, bool partOfBody) const override;
    bool canJoinBody() const override { return false; }
    BuiltShape buildPlane(const Vec3& scale) const;

    Vec3 size_{2000, 1, 2000};
    std::shared_ptr<const std::vector<float>> heights_ = std::make_shared<const std::vector<float>>();
    int columns_ = 0;
};

}  // namespace engine
