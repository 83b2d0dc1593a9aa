#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    // Edge lengths along the object's axes.
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);

    static void reflect(TypeBuilder<BoxCollider>& t);

  private:
    BuiltShape buildShape(const Vec3& scale, bool partOfBody) const override;
    Vec3 size_{1};
};

}  // namespace engine
