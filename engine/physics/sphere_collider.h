#pragma once

#include "engine/physics/collider.h"

namespace engine {

// Scales with the largest of the object's world scale axes.
class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    static void reflect(TypeBuilder<SphereCollider>& t);

  private:
    BuiltShape buildShape(const Vec3& scale, bool partOfBody) const override;
    float radius_ = 0.5f;
};

}  // namespace engine
