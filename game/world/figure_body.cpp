/*
 * Builds a person out of boxes, tapering prisms and ellipsoids. figureBody turns the look and the
 * frame into lengths scaled by one unit, then adds head, hair, headgear, torso, legs, arms and
 * weapon to a single Shapes object. Every solid ends in vertex and triangle, which append to the
 * mesh of its surface, so indices given out earlier stay valid. The work is done facing -z with
 * the soles at y = 0; finish comes last, because it moves the meshes into the frame and gives them
 * away. Parts are not welded but overlap, so changing one size can open a gap at its neighbour.
 */
#include "game/world/figure_body.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

using namespace engine;

namespace {

constexpr float kPi = 3.14159265358979f;

// The values index both the meshes and the material table in finish, so a new surface needs an
// entry there too. kSurfaces has to stay last, as it is the count.
enum Surface { kSkin, kCloth, kPlain, kSurfaces };

// Shapes in the figure's space, built facing -z; mirrored at the end for a figure facing +z.
class Shapes {
  public:
    MeshData& mesh(Surface s) { return meshes_[s]; }

    // Appends one corner and returns its index within the mesh of `s`; an index from one surface
    // means nothing in another. The normal may have any length but not zero, since it is
    // normalised here.
    std::uint32_t vertex(Surface s, const Vec3& p, const Vec3& n, const Color& c) {
        MeshData& m = meshes_[s];
        m.positions.push_back(p);
        m.normals.push_back(glm::normalize(n));
        m.colors.push_back(c);
        return static_cast<std::uint32_t>(m.positions.size() - 1);
    }
    // All three indices must come from vertex calls on the same surface, in counter-clockwise
    // order seen from outside.
    void triangle(Surface s, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        meshes_[s].indices.insert(meshes_[s].indices.end(), {a, b, c});
    }
    // A flat face (a, b, c, d) counter-clockwise seen from outside.
    void face(Surface s, const Color& col, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
        // The normal and both triangles take the corners in the same sense, a-c-b and a-d-c, so
        // lighting and winding agree. For the front of a box, c - a = (2x, h, 0) and b - a = (2x,
        // 0, 0) give (0, 0, -2xh), which points out along -z.
        const Vec3 n = glm::cross(c - a, b - a);
        // Four new vertices for each face, shared with no other face, keep the edges hard. A box
        // therefore takes 24 vertices rather than 8.
        const std::uint32_t i = vertex(s, a, n, col), j = vertex(s, b, n, col), k = vertex(s, c, n, col),
                            l = vertex(s, d, n, col);
        triangle(s, i, k, j);
        triangle(s, i, l, k);
    }

    // A box whose bottom and top rectangles may differ (a torso widening to the shoulders), flat
    // faced. Halves are (x, z).
    void frustum(Surface s, const Color& c, const Vec3& bottom, Vec2 bottomHalf, const Vec3& top,
                 Vec2 topHalf) {
        // Bit 0 of the corner number chooses the side in x, bit 1 the side in z; corner 2 is at
        // -x, +z. The second half extent is called y but runs along z.
        auto corner = [](const Vec3& centre, Vec2 h, int i) {
            return centre + Vec3(i & 1 ? h.x : -h.x, 0, i & 2 ? h.y : -h.y);
        };
        std::array<Vec3, 4> b, t;
        for (int i = 0; i < 4; ++i)
            b[static_cast<size_t>(i)] = corner(bottom, bottomHalf, i),
            t[static_cast<size_t>(i)] = corner(top, topHalf, i);
        // Corners 0 (-x -z), 1 (+x -z), 2 (-x +z), 3 (+x +z).
        face(s, c, b[0], b[1], t[1], t[0]);  // front (-z)
        face(s, c, b[3], b[2], t[2], t[3]);  // back
        face(s, c, b[1], b[3], t[3], t[1]);  // +x
        face(s, c, b[2], b[0], t[0], t[2]);  // -x
        face(s, c, t[0], t[1], t[3], t[2]);  // top
        // Listed in the opposite sense to the top, so that its normal comes out pointing down.
        face(s, c, b[2], b[3], b[1], b[0]);  // bottom
    }
    void box(Surface s, const Color& c, const Vec3& centre, const Vec3& half) {
        frustum(s, c, centre - Vec3(0, half.y, 0), Vec2(half.x, half.z), centre + Vec3(0, half.y, 0),
                Vec2(half.x, half.z));
    }

    // A tapering prism from a to b with `sides` facets, smooth round, capped flat at both ends.
    void limb(Surface s, const Color& c, const Vec3& a, const Vec3& b, float ra, float rb, int sides = 6) {
        // The two ends must differ, or there is no direction to normalise.
        const Vec3 axis = glm::normalize(b - a);
        // A cross product with a nearly parallel vector is close to zero, so upright limbs such as
        // the legs and neck use x as the helper instead of y.
        const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
        const Vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
        std::vector<std::uint32_t> bottom, top;
        for (int i = 0; i < sides; ++i) {
            const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
            const Vec3 dir = u * std::cos(t) + v * std::sin(t);
            // Side normals point straight out from the axis and ignore the taper. Neighbouring
            // facets share these vertices, which is what makes the limb look round.
            bottom.push_back(vertex(s, a + dir * ra, dir, c));
            top.push_back(vertex(s, b + dir * rb, dir, c));
        }
        for (int i = 0; i < sides; ++i) {
            const int j = (i + 1) % sides;
            // u x v = axis: going round from u to v, the faces' fronts turn outwards.
            triangle(s, bottom[static_cast<size_t>(i)], bottom[static_cast<size_t>(j)],
                     top[static_cast<size_t>(i)]);
            triangle(s, bottom[static_cast<size_t>(j)], top[static_cast<size_t>(j)],
                     top[static_cast<size_t>(i)]);
        }
        // The caps need vertices of their own, because the rim vertices already carry sideways
        // normals. Each cap is a fan round its centre, and the two fans run in opposite senses so
        // that both face away from the limb.
        const std::uint32_t ca = vertex(s, a, -axis, c), cb = vertex(s, b, axis, c);
        for (int i = 0; i < sides; ++i) {
            const int j = (i + 1) % sides;
            // Copies, not references: the vertex calls below grow the same positions array, which
            // may move it in memory.
            const Vec3 pa0 = meshes_[s].positions[bottom[static_cast<size_t>(i)]],
                       pa1 = meshes_[s].positions[bottom[static_cast<size_t>(j)]];
            const Vec3 pb0 = meshes_[s].positions[top[static_cast<size_t>(i)]],
                       pb1 = meshes_[s].positions[top[static_cast<size_t>(j)]];
            triangle(s, ca, vertex(s, pa1, -axis, c), vertex(s, pa0, -axis, c));
            triangle(s, cb, vertex(s, pb0, axis, c), vertex(s, pb1, axis, c));
        }
    }

    // An ellipsoid, or a band of it between two latitudes (-1 the bottom pole, 1 the top), smooth.
    // Faces whose outward direction leans towards -z more than `openFront` are left out (the
    // face's opening of a hood); 1 leaves none out.
    void ellipsoid(Surface s, const Color& c, const Vec3& centre, const Vec3& radii, int segments, int rings,
                   float fromLatitude = -1, float toLatitude = 1, float openFront = 1) {
        // A latitude is a height as a fraction of the vertical radius, not an angle, hence the
        // arcsine. With 0.35 the band starts at about 20 degrees, which is 0.35 of the radius
        // above the centre.
        const float phi0 = std::asin(std::clamp(fromLatitude, -1.0f, 1.0f)),
                    phi1 = std::asin(std::clamp(toLatitude, -1.0f, 1.0f));
        std::vector<std::uint32_t> grid;
        std::vector<Vec3> dirs;
        for (int r = 0; r <= rings; ++r) {
            const float phi = phi0 + (phi1 - phi0) * static_cast<float>(r) / static_cast<float>(rings);
            for (int i = 0; i <= segments; ++i) {
                const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
                // t = 0 points at +z (the back): the seam stays out of sight.
                const Vec3 d(std::cos(phi) * std::sin(t), std::sin(phi), std::cos(phi) * std::cos(t));
                dirs.push_back(d);
                // Dividing the direction by the radii gives the true normal of a stretched sphere;
                // the direction itself would light a flattened shape wrongly. vertex brings it to
                // unit length.
                grid.push_back(vertex(s, centre + d * radii, d / radii, c));
            }
        }
        // Each ring stores its first point again at the end, so the last facet needs no
        // wrap-around. With 8 segments a row is 9 long, and the facet at r = 1, i = 2 has corners
        // 11, 12, 20 and 21.
        const int row = segments + 1;
        for (int r = 0; r < rings; ++r)
            for (int i = 0; i < segments; ++i) {
                const int a = r * row + i, b = a + 1, d = a + row, e = d + 1;
                // The middle of the facet is judged on the unit sphere, before the radii stretch
                // it, so the same opening works on heads of any shape. A negative openFront goes
                // past the sides and keeps only facets that lean to the back.
                const Vec3 mid = glm::normalize(dirs[static_cast<size_t>(a)] + dirs[static_cast<size_t>(e)]);
                if (-mid.z > openFront) continue;
                triangle(s, grid[static_cast<size_t>(a)], grid[static_cast<size_t>(b)],
                         grid[static_cast<size_t>(d)]);
                triangle(s, grid[static_cast<size_t>(b)], grid[static_cast<size_t>(e)],
                         grid[static_cast<size_t>(d)]);
            }
    }

    // Moves the shapes to the figure's place and hands them over, one entry for each surface that
    // has triangles. The meshes are moved out, so this can be called only once for a body.
    std::vector<FigureSurface> finish(const FigureFrame& f) {
        std::vector<FigureSurface> out;
        const Material materials[kSurfaces] = {Material::Skin, Material::Cloth, Material::Plain};
        for (int s = 0; s < kSurfaces; ++s) {
            MeshData& m = meshes_[s];
            if (m.indices.empty()) continue;
            for (Vec3& p : m.positions)
                p = Vec3(p.x + f.axis.x, p.y + f.feet, (f.facesForward ? -p.z : p.z) + f.axis.y);
            // This is a reflection in z and not a turn: what was at +x stays at +x, so a weapon in
            // the right hand ends up in the left. Normals must be flipped along with the
            // positions.
            if (f.facesForward) {
                // Mirrored, the triangles turn round too.
                for (Vec3& n : m.normals) n.z = -n.z;
                for (size_t i = 0; i < m.indices.size(); i += 3)
                    std::swap(m.indices[i + 1], m.indices[i + 2]);
            }
            // Has to follow the move above, as the bounds belong to the final positions.
            m.fitBounds();
            out.push_back({materials[s], std::move(m)});
        }
        return out;
    }

  private:
    std::array<MeshData, kSurfaces> meshes_;
};

// Scales the three channels and sets alpha to 1. A factor above 1 brightens, as the gloves use it.
Color darker(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1};
}

}  // namespace

std::vector<FigureSurface> figureBody(const FigureLook& look, const FigureFrame& frame) {
    Shapes sh;
    // Nearly all sizes below are multiples of this, so a figure 0.9 high gets u = 0.5 and half of
    // every such length. The lower limit keeps a tiny or zero height from collapsing the shapes.
    const float u = std::max(frame.height, 0.3f) / 1.8f;  // metres of a 1.8 m person
    const float H = 1.8f * u;
    const float b = look.build;
    // Half the shoulder width, held to a believable range for the height. With the default 0.46
    // and u = 1 it is 0.23, or about 0.214 for a woman; the arms hang from it as well.
    const float half = std::clamp(frame.shoulders * 0.5f, 0.17f * u, 0.3f * u) * (look.female ? 0.93f : 1.0f);
    const Surface cloth = kCloth;
    const Color eyes{0.08f, 0.07f, 0.07f, 1};

    // Head and face; a balaclava covers all but a band round the eyes.
    const Vec3 head(0, H - 0.118f * u, 0);
    // The small power lets the head follow the build only slightly: a build of 0.9 narrows it by
    // about 3 percent. The centre lies 0.118u below the crown, so the head ends just under the
    // full height.
    const Vec3 headR(0.092f * u * std::pow(b, 0.3f), 0.115f * u, 0.102f * u);
    const bool masked = look.headgear == FigureHeadgear::Balaclava;
    sh.ellipsoid(masked ? cloth : kSkin, masked ? look.gear : look.skin, head, headR, 8, 5);
    if (masked)
        sh.box(kSkin, look.skin, head + Vec3(0, 0.015f * u, -0.088f * u),
               Vec3(0.06f * u, 0.018f * u, 0.02f * u));
    for (float side : {-1.0f, 1.0f})
        sh.box(kPlain, eyes, head + Vec3(side * 0.034f * u, 0.015f * u, -0.1f * u),
               Vec3(0.011f * u, 0.008f * u, 0.006f * u));
    // The box is centred on the front of the head, so half of it is sunk in and only the other
    // half shows.
    if (!masked)
        sh.box(kSkin, darker(look.skin, 0.95f), head + Vec3(0, -0.012f * u, -0.102f * u),
               Vec3(0.011f * u, 0.022f * u, 0.012f * u));
    if (look.beard && !masked)
        sh.frustum(cloth, look.hair, head + Vec3(0, -0.11f * u, -0.05f * u), Vec2(0.045f * u, 0.035f * u),
                   head + Vec3(0, -0.05f * u, -0.06f * u), Vec2(0.075f * u, 0.045f * u));

    // Hair under what is worn on the head.
    const bool coveredHead = look.headgear == FigureHeadgear::Hood ||
                             look.headgear == FigureHeadgear::Headscarf || masked ||
                             look.headgear == FigureHeadgear::Helmet;
    // Hats that cover the whole head get no hair beneath them, since it could poke through. A cap,
    // a beanie, a hard hat, a beret or a fur hat still shows hair below its edge.
    if (look.hairStyle != FigureHair::Bald && !coveredHead) {
        sh.ellipsoid(cloth, look.hair, head + Vec3(0, 0.012f * u, 0.008f * u), headR * 1.07f, 8, 3, 0.25f, 1);
        // The opening of -0.2 leaves out everything but the back: of the eight columns the four
        // behind remain, and the face and the sides in front stay free.
        sh.ellipsoid(cloth, look.hair, head + Vec3(0, 0, 0.012f * u), headR * 1.05f, 8, 2, -0.55f, 0.3f,
                     -0.2f);
        if (look.hairStyle == FigureHair::Long)
            sh.frustum(cloth, look.hair, head + Vec3(0, -0.26f * u, 0.06f * u), Vec2(0.1f * u, 0.035f * u),
                       head + Vec3(0, -0.02f * u, 0.07f * u), Vec2(0.095f * u, 0.05f * u));
        if (look.hairStyle == FigureHair::Bun)
            sh.ellipsoid(cloth, look.hair, head + Vec3(0, 0.07f * u, 0.1f * u), Vec3(0.045f * u), 6, 3);
    }

    // Headgear.
    switch (look.headgear) {
        case FigureHeadgear::Helmet:
            sh.ellipsoid(cloth, look.gear, head + Vec3(0, 0.03f * u, 0.005f * u),
                         headR * Vec3(1.22f, 1.05f, 1.2f), 8, 3, 0.05f, 1);
            sh.frustum(cloth, darker(look.gear, 0.9f), head + Vec3(0, 0.025f * u, 0.005f * u),
                       Vec2(0.125f * u, 0.135f * u), head + Vec3(0, 0.04f * u, 0.005f * u),
                       Vec2(0.12f * u, 0.13f * u));
            break;
        case FigureHeadgear::Cap:
            // At 1.09 times the head it clears the hair, which is 1.07 times. Hair made thicker
            // than that would show through the cap.
            sh.ellipsoid(cloth, look.gear, head + Vec3(0, 0.02f * u, 0.005f * u), headR * 1.09f, 8, 2, 0.35f,
                         1);
            sh.box(cloth, darker(look.gear, 0.85f), head + Vec3(0, 0.045f * u, -0.14f * u),
                   Vec3(0.075f * u, 0.007f * u, 0.05f * u));
            break;
        case FigureHeadgear::Beanie:
            sh.ellipsoid(cloth, look.gear, head + Vec3(0, 0.025f * u, 0.005f * u), headR * 1.1f, 8, 3, 0.2f,
                         1);
            break;
        case FigureHeadgear::Hood:
            // An opening of 0.45 takes away the two front columns in the lower four rings, while
            // the top ring stays closed over the forehead. More segments would change which facets
            // fall inside the limit.
            sh.ellipsoid(cloth, look.gear, head + Vec3(0, 0.01f * u, 0.015f * u), headR * 1.28f, 8, 5, -0.7f,
                         1, 0.45f);
            break;
        case FigureHeadgear::Headscarf:
            sh.ellipsoid(cloth, look.gear, head + Vec3(0, 0.01f * u, 0.01f * u), headR * 1.14f, 8, 5, -0.75f,
                         1, 0.5f);
            sh.frustum(cloth, darker(look.gear, 0.92f), head + Vec3(0, -0.3f * u, 0.09f * u),
                       Vec2(0.09f * u, 0.02f * u), head + Vec3(0, -0.05f * u, 0.1f * u),
                       Vec2(0.07f * u, 0.03f * u));
            break;
        case FigureHeadgear::HardHat:
            // The crown keeps the head's own vertical radius and is raised by 0.04u instead. The
            // brim below is a flat slab 0.01u thick, set a little forward.
            sh.ellipsoid(cloth, look.gear, head + Vec3(0, 0.04f * u, 0), headR * Vec3(1.15f, 1.0f, 1.18f), 8,
                         3, 0.1f, 1);
            sh.frustum(cloth, darker(look.gear, 0.9f), head + Vec3(0, 0.045f * u, -0.01f * u),
                       Vec2(0.14f * u, 0.16f * u), head + Vec3(0, 0.055f * u, -0.01f * u),
                       Vec2(0.14f * u, 0.16f * u));
            break;
        case FigureHeadgear::Beret:
            sh.ellipsoid(cloth, look.gear, head + Vec3(0.02f * u, 0.09f * u, 0.005f * u),
                         Vec3(0.11f * u, 0.035f * u, 0.115f * u), 8, 3);
            break;
        case FigureHeadgear::FurHat:
            sh.limb(cloth, look.gear, head + Vec3(0, 0.03f * u, 0), head + Vec3(0, 0.15f * u, 0), 0.108f * u,
                    0.112f * u, 8);
            break;
        // Nothing to add here: the balaclava was already drawn as the head itself.
        case FigureHeadgear::Balaclava:
        case FigureHeadgear::None:
            break;
    }

    // Neck, torso, hips.
    const float neckTop = head.y - 0.085f * u, shoulderY = 1.47f * u, waistY = 0.98f * u, hipY = 0.86f * u;
    const bool hooded = look.headgear == FigureHeadgear::Hood || look.headgear == FigureHeadgear::Headscarf;
    sh.limb(hooded ? cloth : kSkin, hooded ? look.gear : look.skin,
            Vec3(0, shoulderY - 0.02f * u, 0.005f * u), Vec3(0, neckTop, 0.005f * u), 0.047f * u, 0.043f * u,
            6);
    const float waistHalf = (look.female ? 0.125f : 0.145f) * u * b;
    sh.frustum(cloth, look.top, Vec3(0, waistY, 0), Vec2(waistHalf, 0.1f * u), Vec3(0, shoulderY, 0),
               Vec2(half, 0.115f * u));
    // Shoulders round off into the arms.
    sh.frustum(cloth, look.top, Vec3(0, shoulderY, 0), Vec2(half, 0.115f * u),
               Vec3(0, shoulderY + 0.035f * u, 0), Vec2(half - 0.07f * u, 0.085f * u));
    const float hipHalf = (look.female ? 0.16f : 0.15f) * u * b;
    // Under a long coat the hips take the coat's colour, so that no strip of trousers shows
    // between the torso and the coat's tails.
    sh.frustum(cloth, look.longCoat ? look.top : look.bottom, Vec3(0, hipY, 0), Vec2(hipHalf, 0.1f * u),
               Vec3(0, waistY, 0), Vec2(waistHalf, 0.1f * u));
    // Deeper than the torso, so it stands out at front and back, but narrower at the top, where
    // its sides sink into the chest and leave the shoulders free.
    if (look.vest)
        sh.frustum(cloth, look.vestColor, Vec3(0, waistY + 0.04f * u, 0),
                   Vec2(waistHalf + 0.014f * u, 0.114f * u), Vec3(0, shoulderY - 0.05f * u, 0),
                   Vec2(half - 0.035f * u, 0.126f * u));
    if (look.backpack)
        sh.box(cloth, look.pack, Vec3(0, 1.24f * u, 0.19f * u), Vec3(0.13f * u, 0.19f * u, 0.075f * u));
    // A coat wins when a look has both a coat and a skirt; bareShins below follows the same rule,
    // so the legs under a coat stay clothed.
    if (look.longCoat)
        sh.frustum(cloth, darker(look.top, 0.95f), Vec3(0, 0.52f * u, 0.0f),
                   Vec2(hipHalf + 0.035f * u, 0.13f * u), Vec3(0, hipY, 0),
                   Vec2(hipHalf + 0.01f * u, 0.105f * u));
    else if (look.skirt)
        sh.frustum(cloth, look.bottom, Vec3(0, 0.56f * u, 0), Vec2(hipHalf + 0.05f * u, 0.15f * u),
                   Vec3(0, waistY, 0), Vec2(waistHalf + 0.01f * u, 0.105f * u));

    // Legs and feet.
    const bool bareShins = look.skirt && !look.longCoat;
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 hip(side * 0.082f * u * b, 0.9f * u, 0), knee(side * 0.08f * u * b, 0.5f * u, -0.01f * u),
            ankle(side * 0.078f * u * b, 0.085f * u, 0.005f * u);
        if (!bareShins) sh.limb(cloth, look.bottom, hip, knee, 0.072f * u * b, 0.055f * u, 6);
        sh.limb(bareShins ? kSkin : cloth, bareShins ? look.skin : look.bottom, knee, ankle, 0.052f * u,
                0.04f * u, 6);
        // Centre and half height are both 0.045u, which puts the sole exactly at zero, the height
        // that finish moves to the frame's feet. The box reaches 0.15u forward and 0.08u back, so
        // the toes point to -z.
        sh.box(cloth, look.shoes, Vec3(ankle.x, 0.045f * u, -0.035f * u),
               Vec3(0.05f * u, 0.045f * u, 0.115f * u));
    }

    // Arms: hanging at the sides, or holding the weapon.
    const Color sleeve = look.top;
    const Color hands = look.gloves ? darker(look.shoes, 1.2f) : look.skin;
    const Surface handSurface = look.gloves ? cloth : kSkin;
    // Draws one arm from the shoulder through the elbow to the wrist, side 1 being +x. The hand
    // goes on past the wrist in the line of the forearm, so elbow and wrist must differ.
    auto arm = [&](float side, const Vec3& elbow, const Vec3& wrist) {
        const Vec3 shoulder(side * (half - 0.035f * u), shoulderY - 0.03f * u, 0);
        sh.limb(cloth, sleeve, shoulder, elbow, 0.05f * u, 0.042f * u, 6);
        if (look.longSleeves)
            sh.limb(cloth, sleeve, elbow, wrist, 0.042f * u, 0.034f * u, 6);
        else
            sh.limb(kSkin, look.skin, elbow, wrist, 0.036f * u, 0.03f * u, 6);
        const Vec3 along = glm::normalize(wrist - elbow);
        sh.limb(handSurface, hands, wrist, wrist + along * 0.085f * u, 0.033f * u, 0.026f * u, 5);
    };
    if (look.weapon == FigureWeapon::Rifle) {
        // Held across the chest, the muzzle low and to the left.
        const Vec3 grip(0.1f * u, 1.08f * u, -0.2f * u), fore(-0.12f * u, 1.13f * u, -0.36f * u);
        // The wrists are set back from the points on the rifle, because arm adds 0.085u of hand
        // beyond them.
        arm(1, Vec3((half + 0.01f * u), 1.16f * u, -0.06f * u), grip + Vec3(0.02f * u, 0.04f * u, 0.05f * u));
        arm(-1, Vec3(-(half - 0.02f * u), 1.17f * u, -0.16f * u),
            fore + Vec3(0.03f * u, 0.03f * u, 0.06f * u));
        const Color metal{0.12f, 0.12f, 0.13f, 1}, wood{0.33f, 0.22f, 0.13f, 1};
        const Vec3 butt(0.2f * u, 1.12f * u, -0.08f * u), muzzle(-0.32f * u, 1.14f * u, -0.62f * u);
        // The rifle is about 0.75u long, measured from the butt: wood up to 0.22u, the body up to
        // 0.55u and the thin barrel for the rest. Moving either end changes only the barrel's
        // length, and all three pieces stay in line.
        const Vec3 dir = glm::normalize(muzzle - butt);
        sh.limb(kPlain, wood, butt, butt + dir * 0.22f * u, 0.03f * u, 0.024f * u, 4);
        sh.limb(kPlain, metal, butt + dir * 0.22f * u, butt + dir * 0.55f * u, 0.027f * u, 0.022f * u, 4);
        sh.limb(kPlain, metal, butt + dir * 0.55f * u, muzzle, 0.011f * u, 0.01f * u, 4);
        sh.box(kPlain, metal, butt + dir * 0.42f * u - Vec3(0, 0.06f * u, 0),
               Vec3(0.015f * u, 0.05f * u, 0.02f * u));
    } else if (look.weapon == FigureWeapon::Pistol) {
        arm(-1, Vec3(-(half + 0.02f * u), 1.16f * u, 0.01f * u),
            Vec3(-(half + 0.015f * u), 0.9f * u, -0.015f * u));
        const Vec3 wrist((half - 0.02f * u), 1.1f * u, -0.3f * u);
        arm(1, Vec3((half + 0.01f * u), 1.17f * u, -0.12f * u), wrist);
        const Color metal{0.12f, 0.12f, 0.13f, 1};
        // Placed relative to the wrist, so it follows if the arm's pose is changed; its rear end
        // lies within the hand.
        sh.box(kPlain, metal, wrist + Vec3(0, 0.03f * u, -0.1f * u), Vec3(0.014f * u, 0.022f * u, 0.06f * u));
    } else {
        // Also the pose of an armed role that drew no weapon.
        for (float side : {-1.0f, 1.0f})
            arm(side, Vec3(side * (half + 0.02f * u), 1.16f * u, 0.01f * u),
                Vec3(side * (half + 0.015f * u), 0.9f * u, -0.02f * u));
    }
    return sh.finish(frame);
}

}  // namespace game
