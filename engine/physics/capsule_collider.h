#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A cylinder with round ends along one of the object's axes; `height` is end to end.
class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    // 0: X, 1: Y, 2: Z.
    int direction() const { return direction_; }
    void setDirection(int axis);

    static void reflect(TypeBuilder<CapsuleCollider>& t);

  private:
    BuiltShape buildShape(const Vec3& scale, bool partOfBody) const override;
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace engine
