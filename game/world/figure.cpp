/*
 * Replaces the plain boxes a figure is built from with a generated body, cut into pieces that hang
 * on the figure's own parts and so move with them. created() hashes the object's path and variant
 * into a seed for the look and hands that look to dress(), while wearLookOf() undoes an earlier
 * dressing and passes on another figure's look. dress() measures the old renderers, has
 * figureBody() build to that size, shares the triangles out among the old parts and hides the
 * boxes. Parts are recognised by object name, so renaming them changes what gets replaced.
 */
#include "game/world/figure.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/figure_body.h"

namespace game {

using namespace engine;

namespace {

// What the boxes of a body and its clothes are called in the level files and templates; any
// other renderer (a rifle, a pack, a chainsaw) is a prop and stays.
// Rifles go too: the new body holds its own weapon.
constexpr std::array<std::string_view, 41> kBodyNames = {
    "Head",      "Skull",   "Face",  "Hair",   "Upper",  "Lower", "Half L",  "Half R", "Torso",
    "Chest",     "Body",    "Hips",  "Pelvis", "Arm",    "Arm L", "Arm R",   "Leg",    "Leg L",
    "Leg R",     "Legs",    "Boots", "Piece",  "Helmet", "Hood",  "Goggles", "Cap",    "Hat",
    "Headscarf", "Webbing", "Belt",  "Shin",   "Sleeve", "Dress", "ArmL",    "ArmR",   "LegL",
    "LegR",      "Figure",  "Spine", "Rifle",  "Gun"};
constexpr std::array<std::string_view, 4> kPropNames = {"Pack", "Bag", "Chainsaw", "Radio"};
// The name given to the objects that carry the new body.
constexpr std::string_view kLookName = "Look";

// Drops trailing digits and spaces, so "Arm 12" is looked up as "Arm". A name of digits alone
// becomes empty and matches nothing, as long as the sizes of the name arrays equal their counts of
// names: a spare slot would hold an empty string.
std::string_view baseName(std::string_view name) {
    while (!name.empty() && (std::isdigit(static_cast<unsigned char>(name.back())) || name.back() == ' '))
        name.remove_suffix(1);
    return name;
}

bool isBodyName(std::string_view name) {
    name = baseName(name);
    return std::find(kBodyNames.begin(), kBodyNames.end(), name) != kBodyNames.end();
}

// A prop's name covers everything below it, so a "Belt" under "Pack 2" stays as it is. The walk
// stops before the root, whose own name does not count.
bool isProp(const SceneObject& o, const SceneObject& root) {
    for (const Transform* t = &o.transform(); t && &t->object() != &root; t = t->parent())
        if (std::find(kPropNames.begin(), kPropNames.end(), baseName(t->object().name())) != kPropNames.end())
            return true;
    return false;
}

// Starts inside out, so that the first point added sets both corners and empty() can tell that
// none was. distance() is 0 for a point inside, and volume() counts each side as at least 0.01, so
// flat boxes still compare by size.
struct Box {
    Vec3 lo{1e30f}, hi{-1e30f};
    void add(const Vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bool empty() const { return lo.x > hi.x; }
    float distance(const Vec3& p) const { return glm::length(glm::max(glm::max(lo - p, p - hi), Vec3(0))); }
    float volume() const {
        const Vec3 d = glm::max(hi - lo, Vec3(0.01f));
        return d.x * d.y * d.z;
    }
};

// The box a renderer's shape takes up in the figure's space.
Box boxOf(const MeshRenderer& r, const Mat4& toFigure) {
    const MeshData& mesh = r.meshData();
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Box b;
    if (mesh.positions.empty()) return b;
    const Mat4 m = toFigure * r.transform().localToWorld();
    // The bits of i pick the corner: 5 is hi.x, lo.y, hi.z. All eight are needed, because under a
    // rotation any of them may become the outermost.
    for (int i = 0; i < 8; ++i)
        b.add(Vec3(m * glm::vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1)));
    return b;
}

std::uint32_t mix(std::uint32_t h, std::string_view text) {
    // FNV-1a: unsigned wraparound is part of the hash, and the cast gives the same result whether
    // char is signed or not.
    for (char c : text) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

}  // namespace

void Figure::created() {
    // A figure already dressed has its old boxes disabled, so a second dress() would find no body
    // and end in its warning.
    if (dressed_) return;
    if (!isFigureRole(role))
        Log::warn("Figure on \"" + object().path() + "\": no role \"" + role +
                  "\" (roles: " + figureRoleNames() + "); dressed as a bystander");
    // The figure's place in its level, and its variant, choose its look.
    std::uint32_t seed = mix(2166136261u, object().path());
    seed = mix(seed, std::to_string(variant));
    dress(figureLook(role, sex, seed));
}

void Figure::wearLookOf(const Figure& other) {
    // A figure dressed already (a dead body made from a dressed template) changes its clothes:
    // the body it was given goes, the boxes it was fitted to come back to be fitted again.
    for (MeshRenderer* r : object().getComponentsInChildren<MeshRenderer>(true)) {
        if (r->object().name() == kLookName) {
            r->object().setActive(false);
            destroy(r->object());
        } else if (!r->isEnabled() && !r->customMesh() && isBodyName(r->object().name())) {
            r->setEnabled(true);
        }
    }
    dressed_ = false;
    role = other.role;
    sex = other.sex;
    variant = other.variant;
    // The look is taken over as it is, not drawn again from a seed, since this object's path may
    // differ. The other figure must have been through dress(), which fills look_.
    dress(other.look_);
}

void Figure::dress(const FigureLook& look) {
    // Both are set before the early return below, so a figure with no body to replace also counts
    // as dressed and created() does not try again.
    look_ = look;
    dressed_ = true;
    SceneObject& root = object();
    const Mat4 toFigure = glm::inverse(transform().localToWorld());

    // The old body: its renderers, and the topmost object of each chain of them, which carries
    // the new body from now on.
    std::vector<MeshRenderer*> old;
    for (MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>(true))
        if (r->isEnabled() && !r->customMesh() && isBodyName(r->object().name()) &&
            !isProp(r->object(), root))
            old.push_back(r);
    struct Holder {
        SceneObject* object;
        Box box;
    };
    std::vector<Holder> holders;
    Box all;
    auto holdsOld = [&](const SceneObject& o) {
        return std::any_of(old.begin(), old.end(), [&](const MeshRenderer* r) { return &r->object() == &o; });
    };
    for (MeshRenderer* r : old) {
        const Box b = boxOf(*r, toFigure);
        // A mesh without vertices gives an inside-out box, whose corners at 1e30 would ruin the
        // measured height and width.
        if (b.empty()) continue;
        all.add(b.lo);
        all.add(b.hi);
        SceneObject* holder = &r->object();
        // The climb goes on past objects that have no old renderer, so a bare joint between arm
        // and torso does not split the chain. The root is a holder only if it has an old renderer
        // itself.
        for (Transform* t = holder->transform().parent(); t && &t->object() != &root; t = t->parent())
            if (holdsOld(t->object())) holder = &t->object();
        auto it =
            std::find_if(holders.begin(), holders.end(), [&](const Holder& h) { return h.object == holder; });
        if (it == holders.end()) {
            holders.push_back({holder, Box{}});
            it = holders.end() - 1;
        }
        // A holder's room is its own shape (a helmet on a head piece does not widen the head).
        if (holder == &r->object()) {
            it->box.add(b.lo);
            it->box.add(b.hi);
        }
    }
    for (Holder& h : holders)
        if (h.box.empty())
            for (MeshRenderer* r : old)
                if (r->object().transform().isChildOf(h.object->transform())) {
                    const Box b = boxOf(*r, toFigure);
                    h.box.add(b.lo);
                    h.box.add(b.hi);
                }
    if (holders.empty() || all.empty()) {
        Log::warn("Figure on \"" + root.path() + "\": no body to dress (no renderer named as a body part)");
        return;
    }

    FigureFrame frame;
    // The size comes from the old boxes in the figure's own space: boxes from 0 to 1.8 high and
    // 0.8 across give height 1.8 and shoulders 0.8 * 0.62 = 0.496. A rifle counts towards it,
    // being listed as a body name; a prop does not.
    frame.feet = all.lo.y;
    frame.height = all.hi.y - all.lo.y;
    frame.shoulders = (all.hi.x - all.lo.x) * 0.62f;
    frame.facesForward = facesForward;
    const std::vector<FigureSurface> body = figureBody(look_, frame);

    // Each triangle goes to the holder whose room it lies in (the smallest such), else the nearest.
    struct Part {
        Material material;
        std::shared_ptr<MeshData> mesh;
        std::vector<int> remap;
    };
    std::vector<std::vector<Part>> parts(holders.size());
    std::vector<Mat4> toHolder(holders.size());
    std::vector<glm::mat3> normalToHolder(holders.size());
    for (size_t i = 0; i < holders.size(); ++i) {
        toHolder[i] =
            glm::inverse(holders[i].object->transform().localToWorld()) * transform().localToWorld();
        // The inverse transpose keeps normals square to the surface when a holder is scaled
        // unevenly.
        normalToHolder[i] = glm::transpose(glm::inverse(glm::mat3(toHolder[i])));
    }
    for (const FigureSurface& surface : body) {
        const MeshData& m = surface.mesh;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const Vec3 centre =
                (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) /
                3.0f;
            size_t best = 0;
            float bestDistance = 1e30f, bestVolume = 1e30f;
            for (size_t i = 0; i < holders.size(); ++i) {
                const float d = holders[i].box.distance(centre), v = holders[i].box.volume();
                // Distances within 1e-4 count as equal, and then the smaller box wins. A centre
                // inside both a torso of volume 0.09 and a head of 0.02 is at distance 0 from each
                // and goes to the head, whichever comes first in the list.
                if (d < bestDistance - 1e-4f || (d <= bestDistance + 1e-4f && v < bestVolume)) {
                    best = i;
                    bestDistance = d;
                    bestVolume = v;
                }
            }
            auto& list = parts[best];
            auto part = std::find_if(list.begin(), list.end(),
                                     [&](const Part& p) { return p.material == surface.material; });
            if (part == list.end()) {
                list.push_back({surface.material, std::make_shared<MeshData>(), {}});
                part = list.end() - 1;
            }
            part->remap.resize(m.positions.size(), -1);
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = m.indices[t + static_cast<size_t>(k)];
                int& mapped = part->remap[v];
                // A vertex is copied when a triangle of this part first uses it, and its new index
                // is reused after that. In an empty part, triangle 7, 8, 9 becomes 0, 1, 2, and a
                // following 8, 9, 10 becomes 1, 2, 3.
                if (mapped < 0) {
                    part->mesh->positions.push_back(Vec3(toHolder[best] * glm::vec4(m.positions[v], 1)));
                    part->mesh->normals.push_back(glm::normalize(normalToHolder[best] * m.normals[v]));
                    part->mesh->colors.push_back(m.colors[v]);
                    mapped = static_cast<int>(part->mesh->positions.size() - 1);
                }
                part->mesh->indices.push_back(static_cast<std::uint32_t>(mapped));
            }
        }
    }
    for (size_t i = 0; i < holders.size(); ++i)
        for (Part& part : parts[i]) {
            part.mesh->fitBounds();
            SceneObject& o = scene()->createObject(std::string(kLookName), &holders[i].object->transform());
            // The vertices are already in the holder's space, so the new object must add no
            // offset, turn or scale of its own.
            o.transform().setLocalPosition(Vec3(0));
            o.transform().setLocalRotation(Quat(1, 0, 0, 0));
            o.transform().setLocalScale(Vec3(1));
            o.setLayer(holders[i].object->layer());
            MeshRenderer& r = o.addComponent<MeshRenderer>();
            r.setCustomMesh(std::move(part.mesh));
            r.material = part.material;
            r.color = Color{1, 1, 1, 1};
        }
    // Disabled rather than destroyed, because wearLookOf() switches them on again to be measured
    // for the next body. The early return above skips this, leaving such a figure its old
    // renderers.
    for (MeshRenderer* r : old) r->setEnabled(false);
}

void Figure::reflect(TypeBuilder<Figure>& t) {
    t.field("role", &Figure::role)
        .field("sex", &Figure::sex)
        .field("variant", &Figure::variant)
        .field("facesForward", &Figure::facesForward)
        .copiedWith(&Figure::look_)
        .copiedWith(&Figure::dressed_);
}

}  // namespace game
