#pragma once
// A hierarchy of objects kept out of play, to be copied into scenes by Scene::instantiate.
// Templates read from files are the usual ones.

namespace engine {

class SceneObject;

class Prototype {
  public:
    // The root of the hierarchy; null when there is nothing to copy.
    virtual const SceneObject* prototype() const = 0;

  protected:
    ~Prototype() = default;
};

}  // namespace engine
