#pragma once
// A small low-poly person built in code: head, neck, torso, hips, arms and legs in two segments
// each, hands and feet, dressed as a FigureLook says (hair, headgear, clothes, vest, pack,
// weapon). The meshes are laid out in the figure's own space, feet on `feet`, and carry their
// colours per vertex; one mesh per surface (skin, cloth, plain).

#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "game/world/figure_look.h"

namespace game {

struct FigureFrame {
    float height = 1.8f;        // from the soles to the crown
    float feet = 0;             // height of the soles
    float shoulders = 0.46f;    // across
    engine::Vec2 axis{0};       // (x, z) of the line from the feet to the crown
    bool facesForward = false;  // faces +z; else -z
};

struct FigureSurface {
    engine::Material material;
    engine::MeshData mesh;
};

std::vector<FigureSurface> figureBody(const FigureLook& look, const FigureFrame& frame);

}  // namespace game
