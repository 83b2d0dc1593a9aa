#pragma once
// Dresses a person of a level in a body of its own: when the figure is made, the boxes that stood
// for its body and clothes give way to a procedural low-poly body (figure_body.h) dressed for its
// `role`, varied per figure from where it stands in its level (so a level looks the same on every
// run). The new body is fitted to the old one's height and width and shared out over the
// figure's existing parts and pieces (each triangle to the piece it lies in, or the nearest), so
// scoring parts, pieces that fall apart, animated bones and ragdoll bones all carry their share
// of it. Props such as rifles, packs, bags and chainsaws stay as they were.

#include <string>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "game/world/figure_look.h"

namespace game {

class Figure : public engine::Component {
  public:
    std::string role = "bystander";
    // "male", "female", or empty for the role's usual mix.
    std::string sex;
    // Another look for a figure that would otherwise look like its neighbour.
    int variant = 0;
    // Faces along +z (figures that walk a path or turn to look at something); otherwise -z.
    bool facesForward = false;

    const FigureLook& look() const { return look_; }
    bool dressed() const { return dressed_; }
    // Dresses this figure (a dead body) as `other` is dressed, in place of its own look.
    void wearLookOf(const Figure& other);

    void created() override;

    static void reflect(engine::TypeBuilder<Figure>& t);

  private:
    void dress(const FigureLook& look);

    FigureLook look_;
    bool dressed_ = false;
};

}  // namespace game
