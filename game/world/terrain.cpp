#include "game/world/terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/ground_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "game/play/level_manager.h"
#include "game/world/terrain_patch.h"

namespace game {

using namespace engine;

namespace {

// The ground stays level (at 0, where the levels put their things) this far around a level's things and
// firing point, then rises to the land's own shape over the blend.
constexpr float kFieldMargin = 8;
constexpr float kFieldBlend = 32;
// Scenery no wider than this across is set on the land where it stands; wider scenery (a wall,
// a street block) gets the ground levelled under it instead, and what is wider than the second
// in both directions (a distant hill, a mountain) is left to rise out of the land as it is.
constexpr float kSettleHalfSize = 12;
constexpr float kLandformHalfSize = 30;
// What sits on the land is set at the mean height within this distance of its middle, so parts
// of one thing standing at one spot (a tree's trunk and crown) move together.
constexpr float kSettleRadius = 3;
// A chunk is drawn at the coarsest level of detail whose shape strays from the full one by less
// than this many pixels in the view (so a scope's narrow view asks for more). Every triangle
// costs the software driver memory and time: level ground is drawn in 32 m cells.
constexpr float kDetailPixels = 12;

// The box (x, z) of shapes in the world, and their lowest point.
struct Footprint {
    Vec2 lo{1e30f}, hi{-1e30f};
    float bottom = 1e30f;
    bool any = false;

    void add(const Vec3& p) {
        lo = glm::min(lo, Vec2(p.x, p.z));
        hi = glm::max(hi, Vec2(p.x, p.z));
        bottom = std::min(bottom, p.y);
        any = true;
    }
    void add(const Footprint& f) {
        if (!f.any) return;
        lo = glm::min(lo, f.lo);
        hi = glm::max(hi, f.hi);
        bottom = std::min(bottom, f.bottom);
        any = true;
    }
    Vec2 half() const { return (hi - lo) * 0.5f; }
    Vec2 middle() const { return (hi + lo) * 0.5f; }
};

Footprint footprintOf(const MeshRenderer& r) {
    const MeshData& mesh = r.meshData();
    Footprint f;
    if (mesh.positions.empty()) return f;
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Mat4 m = r.transform().localToWorld();
    for (int i = 0; i < 8; ++i)
        f.add(Vec3(m * glm::vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1)));
    return f;
}

Footprint subtreeFootprint(const SceneObject& o) {
    Footprint f;
    for (const MeshRenderer* r : o.getComponentsInChildren<MeshRenderer>(true)) f.add(footprintOf(*r));
    return f;
}

// Points (x, z) counter-clockwise around their convex hull.
std::vector<Vec2> convexHull(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return points;
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vec2> hull(points.size() * 2);
    size_t k = 0;
    for (const Vec2& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        const Vec2& p = points[i];
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    hull.resize(k - 1);
    return hull;
}

// How far outside a convex polygon (counter-clockwise) a point lies; negative inside. Corners
// come out square, which is near enough for where the land starts to rise.
float outsideHull(const std::vector<Vec2>& hull, Vec2 p) {
    if (hull.size() < 3) {
        float d = 1e30f;
        for (const Vec2& h : hull) d = std::min(d, glm::length(p - h));
        return d;
    }
    float d = -1e30f;
    for (size_t i = 0; i < hull.size(); ++i) {
        const Vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
        const Vec2 e = glm::normalize(b - a);
        d = std::max(d, (p.x - a.x) * e.y - (p.y - a.y) * e.x);
    }
    return d;
}

// The samples of `field` within `reach` of the box from `lo` to `hi` (x, z).
template <class F>
void eachSampleNear(const TerrainField& field, Vec2 lo, Vec2 hi, float reach, F&& f) {
    const float cell = field.cell;
    const int c0 = std::max(0, static_cast<int>(std::floor((lo.x - reach - field.origin.x) / cell)));
    const int c1 =
        std::min(field.columns - 1, static_cast<int>(std::ceil((hi.x + reach - field.origin.x) / cell)));
    const int r0 = std::max(0, static_cast<int>(std::floor((lo.y - reach - field.origin.y) / cell)));
    const int r1 =
        std::min(field.rows - 1, static_cast<int>(std::ceil((hi.y + reach - field.origin.y) / cell)));
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) f(c, r);
}

}  // namespace

float Terrain::Pad::cover(Vec2 p) const {
    const Vec2 d = p - centre;
    const Vec2 local(std::abs(d.x * axis.x + d.y * axis.y), std::abs(-d.x * axis.y + d.y * axis.x));
    const float outside = glm::length(glm::max(local - half, Vec2(0)));
    return 1 - smoothStep(margin, margin + blend, outside);
}

Vec2 Terrain::Pad::reach() const {
    const Vec2 h = half + Vec2(margin + blend);
    return {std::abs(h.x * axis.x) + std::abs(h.y * axis.y), std::abs(h.x * axis.y) + std::abs(h.y * axis.x)};
}

float Terrain::heightAt(Vec2 xz) const {
    if (field_.heights().empty()) return 0;
    return transform().position().y + field_.heightAt(xz - offset_);
}

TerrainLook Terrain::surfaceAt(Vec2 xz) const {
    if (!built()) return TerrainLook{Color{0.8f, 0.8f, 0.8f, 1}, Material::Plain};
    const Vec2 cell = (xz - offset_ - field_.origin) / field_.cell;
    const int column = std::clamp(static_cast<int>(std::lround(cell.x)), 0, field_.columns - 1);
    const int row = std::clamp(static_cast<int>(std::lround(cell.y)), 0, field_.rows - 1);
    return lookAt(column, row);
}

long long Terrain::drawnTriangles() const {
    long long n = 0;
    for (const Chunk& c : chunks_)
        if (c.detail >= 0)
            for (const TerrainChunkMesh& m : c.meshes[static_cast<size_t>(c.detail)])
                n += static_cast<long long>(m.mesh->indices.size() / 3);
    return n;
}

void Terrain::enabled() {
    if (!buildTried_) build();
    if (SceneObject* ground = replaces.get()) ground->setActive(false);
}

void Terrain::disabled() {
    if (SceneObject* ground = replaces.get()) ground->setActive(true);
}

void Terrain::build() {
    buildTried_ = true;
    const Vec3 base = transform().position();
    offset_ = Vec2(base.x, base.z);
    if (!(cellSize > 0) || !(size.x >= cellSize) || !(size.y >= cellSize)) {
        Log::error("Terrain on \"" + object().path() + "\": a ground of " + std::to_string(size.x) + " by " +
                   std::to_string(size.y) + " m in cells of " + std::to_string(cellSize) +
                   " m needs cells above 0 and no larger than the ground; there is no ground");
        return;
    }
    // Beyond this many samples the cells grow: the ground is drawn and collided with whole.
    constexpr float kMostSamples = 4e6f;
    const float cell = std::max(cellSize, std::sqrt(size.x * size.y / kMostSamples));
    const int columns = std::max(2, static_cast<int>(std::lround(size.x / cell)) + 1);
    const int rows = std::max(2, static_cast<int>(std::lround(size.y / cell)) + 1);
    field_.resize(columns, rows, cell, centre - Vec2(columns - 1, rows - 1) * (cell * 0.5f));

    shapeLand(fieldsOfFire());
    placeScenery();

    // The collider: the same samples, centred on an object of its own.
    SceneObject& ground = scene()->createObject("Terrain Ground", &transform());
    ground.transform().setPosition(Vec3(offset_.x + centre.x, base.y, offset_.y + centre.y));
    ground.setLayer(object().layer());
    GroundCollider& collider = ground.addComponent<GroundCollider>();
    collider.setSize(Vec3(field_.extent().x, 1, field_.extent().y));
    collider.setHeightField(field_.samples, columns);

    const Renderer* renderer = scene()->hasGame() ? Renderer::of(scene()->game()) : nullptr;
    drawn_ = renderer && renderer->drawsPictures();
    if (drawn_) makeChunks();
}

// The set's levels, as the scene's level table lists them: the outline (x, z) around each one's
// firing point and things.
std::vector<std::vector<Vec2>> Terrain::fieldsOfFire() {
    std::vector<std::vector<Vec2>> fields;
    const Vec3 base = transform().position();
    auto local = [&](const Vec3& world) { return Vec2(world.x, world.z) - offset_; };
    LevelManager* table = scene()->findObjectOfType<LevelManager>(true);
    int set = -1;
    for (size_t k = 0; table && k < table->environment.size(); ++k)
        if (SceneObject* env = table->environment[k].get())
            if (env == &object() || transform().isChildOf(env->transform())) set = static_cast<int>(k);
    float rowSum = 0;
    int rowCount = 0;
    for (int i = 0; set >= 0 && i < 10; ++i) {
        const size_t n = static_cast<size_t>(set * 10 + i);
        SceneObject* group = n < table->levels.size() ? table->levels[n].get() : nullptr;
        SceneObject* point = n < table->startingPoints.size() ? table->startingPoints[n].get() : nullptr;
        std::vector<Vec2> outline;
        if (point) {
            outline.push_back(local(point->transform().position()));
            rowSum += point->transform().position().z - base.z;
            ++rowCount;
        }
        std::vector<SceneObject*> stack;
        if (group) stack.push_back(group);
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            bool drawn = false;
            for (const MeshRenderer* r : o->getComponents<MeshRenderer>()) {
                const Footprint f = footprintOf(*r);
                if (!f.any) continue;
                drawn = true;
                const Vec2 lo = f.lo - offset_, hi = f.hi - offset_;
                outline.insert(outline.end(), {lo, hi, Vec2(lo.x, hi.y), Vec2(hi.x, lo.y)});
            }
            // A route's waypoint, a trigger: the ground must be level there too.
            if (!drawn) outline.push_back(local(o->transform().position()));
            for (Transform* c : o->transform().children()) stack.push_back(&c->object());
        }
        if (!outline.empty()) fields.push_back(convexHull(std::move(outline)));
    }
    rowZ_ = rowCount ? rowSum / static_cast<float>(rowCount) : centre.y - size.y * 0.5f + 300;
    return fields;
}

void Terrain::shapeLand(const std::vector<std::vector<Vec2>>& fields) {
    TerrainField& f = field_;
    // How level each sample must stay: 1 over the fields of fire.
    std::vector<float> level(f.heights().size(), 0.0f);
    for (const std::vector<Vec2>& hull : fields) {
        Vec2 lo(1e30f), hi(-1e30f);
        for (const Vec2& p : hull) lo = glm::min(lo, p), hi = glm::max(hi, p);
        eachSampleNear(f, lo, hi, kFieldMargin + kFieldBlend, [&](int c, int r) {
            float& l = level[f.index(c, r)];
            l = std::max(l, 1 - smoothStep(kFieldMargin, kFieldMargin + kFieldBlend,
                                           outsideHull(hull, f.samplePosition(c, r))));
        });
    }
    // The land's shape changes over tens of metres: it is worked out on every other sample and
    // filled in between, which saves three quarters of the work.
    auto shapeAt = [&](int c, int r) {
        const Vec2 p = f.samplePosition(c, r);
        return terrainShape(style, p + offset_, p.y - rowZ_, seed);
    };
    auto even = [&](int c, int r) {
        const size_t i = f.index(c, r);
        return level[i] >= 1 ? 0.0f : shapeAt(c, r);
    };
    std::vector<float>& h = f.heights();
    for (int r = 0; r < f.rows; r += 2)
        for (int c = 0; c < f.columns; c += 2) h[f.index(c, r)] = even(c, r);
    auto filled = [&](int c, int r) {
        const int c0 = c & ~1, r0 = r & ~1, c1 = c0 + 2, r1 = r0 + 2;
        if (c1 >= f.columns || r1 >= f.rows) return shapeAt(c, r);
        const float tx = static_cast<float>(c - c0) / static_cast<float>(c1 - c0);
        const float tz = static_cast<float>(r - r0) / static_cast<float>(r1 - r0);
        const float a = h[f.index(c0, r0)], b = h[f.index(c1, r0)], d = h[f.index(c0, r1)],
                    e = h[f.index(c1, r1)];
        return (a + (b - a) * tx) * (1 - tz) + (d + (e - d) * tx) * tz;
    };
    for (int r = 0; r < f.rows; ++r)
        for (int c = (r & 1) ? 0 : 1; c < f.columns; c += (r & 1) ? 1 : 2) {
            const size_t i = f.index(c, r);
            h[i] = level[i] >= 1 ? 0.0f : filled(c, r);
        }
    for (size_t i = 0; i < h.size(); ++i) h[i] *= 1 - level[i];
}

void Terrain::levelUnder(const Pad& pad) {
    const Vec2 reach = pad.reach();
    eachSampleNear(field_, pad.centre - reach, pad.centre + reach, 0, [&](int c, int r) {
        const float k = pad.cover(field_.samplePosition(c, r));
        float& h = field_.heights()[field_.index(c, r)];
        h += (pad.level - h) * k;
    });
}

// Patches, what is levelled under, and what is set on the land.
void Terrain::placeScenery() {
    std::vector<Pad> pads;
    auto local = [&](const Vec3& world) { return Vec2(world.x, world.z) - offset_; };
    struct Settled {
        SceneObject* object;
        Footprint footprint;
    };
    std::vector<Settled> settled;
    auto classify = [&](auto& self, SceneObject& o) -> void {
        if (const TerrainPatch* patch = o.getComponent<TerrainPatch>()) {
            const Vec3 s = o.transform().lossyScale();
            const Vec3 x = o.transform().right();
            Pad pad;
            pad.centre = local(o.transform().position());
            pad.axis = glm::length(Vec2(x.x, x.z)) > 1e-4f ? glm::normalize(Vec2(x.x, x.z)) : Vec2(1, 0);
            pad.half = Vec2(std::abs(s.x), std::abs(s.z)) * 0.5f;
            pad.blend = std::max(patch->blend, 0.1f);
            pad.level = patch->level;
            pad.color = patch->color;
            pad.material = patch->material;
            patches_.push_back(pad);
            return;
        }
        const Footprint f = subtreeFootprint(o);
        if (!f.any) return;
        const Vec2 half = f.half();
        const bool group = o.getComponents<MeshRenderer>().empty() && !o.transform().children().empty();
        if (std::max(half.x, half.y) <= kSettleHalfSize) {
            settled.push_back({&o, f});
        } else if (group) {
            for (Transform* c : o.transform().children()) self(self, c->object());
        } else if (std::min(half.x, half.y) <= kLandformHalfSize && f.bottom < transform().position().y + 1) {
            Pad pad;
            pad.centre = f.middle() - offset_;
            pad.half = half;
            pad.margin = 2;
            pad.blend = 10;
            pads.push_back(pad);
        }
    };
    for (Transform* c : transform().children()) classify(classify, c->object());
    for (const Pad& pad : pads) levelUnder(pad);
    for (const Pad& pad : patches_) levelUnder(pad);

    // Scenery that sits on the land goes to the mean height around it, on a pad of its own when
    // it stands on the ground.
    for (const Settled& s : settled) {
        const Vec2 at = local(s.object->transform().position());
        float sum = 0;
        int n = 0;
        for (float dz = -kSettleRadius; dz <= kSettleRadius; dz += kSettleRadius)
            for (float dx = -kSettleRadius; dx <= kSettleRadius; dx += kSettleRadius, ++n)
                sum += field_.heightAt(at + Vec2(dx, dz));
        const float height = sum / static_cast<float>(n);
        if (std::abs(height) < 1e-3f) continue;
        if (s.footprint.bottom < transform().position().y + 1) {
            Pad pad;
            pad.centre = s.footprint.middle() - offset_;
            pad.half = s.footprint.half();
            pad.margin = 1;
            pad.blend = 5;
            pad.level = height;
            levelUnder(pad);
        }
        s.object->transform().setPosition(s.object->transform().position() + Vec3(0, height, 0));
    }
}

TerrainLook Terrain::lookAt(int column, int row) const {
    const TerrainField& f = field_;
    const Vec2 p = f.samplePosition(column, row);
    TerrainLook look = terrainLook(style, p + offset_, f.height(column, row), f.normal(column, row), seed);
    for (const Pad& pad : patches_) {
        const float k = pad.cover(p);
        if (k <= 0) continue;
        const float grain = 0.94f + 0.08f * terrainNoise((p + offset_) / 5.0f, seed + 31);
        Color& c = look.color;
        c = Color{c.r + (pad.color.r * grain - c.r) * k, c.g + (pad.color.g * grain - c.g) * k,
                  c.b + (pad.color.b * grain - c.b) * k, 1};
        if (k >= 0.5f && pad.material != Material::Plain) look.material = pad.material;
    }
    return look;
}

void Terrain::makeChunks() {
    const Vec3 base = transform().position();
    for (int row = 0; row < field_.rows - 1; row += kChunkCells)
        for (int column = 0; column < field_.columns - 1; column += kChunkCells) {
            Chunk chunk;
            chunk.column = column;
            chunk.row = row;
            const int c1 = std::min(column + kChunkCells, field_.columns - 1);
            const int r1 = std::min(row + kChunkCells, field_.rows - 1);
            float lo = 1e30f, hi = -1e30f;
            for (int r = row; r <= r1; ++r)
                for (int c = column; c <= c1; ++c) {
                    lo = std::min(lo, field_.height(c, r));
                    hi = std::max(hi, field_.height(c, r));
                }
            const Vec2 a = field_.samplePosition(column, row) + offset_,
                       b = field_.samplePosition(c1, r1) + offset_;
            chunk.lo = Vec3(a.x, base.y + lo, a.y);
            chunk.hi = Vec3(b.x, base.y + hi, b.y);
            chunks_.push_back(std::move(chunk));
        }
    for (Chunk& chunk : chunks_) showDetail(chunk, kDetailLevels - 1);
}

float Terrain::detailError(Chunk& chunk, int detail) {
    float& error = chunk.error[static_cast<size_t>(detail)];
    if (error >= 0) return error;
    const TerrainField& f = field_;
    const int step = 1 << detail;
    const int c1 = std::min(chunk.column + kChunkCells, f.columns - 1);
    const int r1 = std::min(chunk.row + kChunkCells, f.rows - 1);
    error = 0;
    if (step > 1)
        for (int r = chunk.row; r <= r1; ++r)
            for (int c = chunk.column; c <= c1; ++c) {
                // The coarse cell around the sample, split as the fine ones are.
                const int ca = chunk.column + (c - chunk.column) / step * step,
                          ra = chunk.row + (r - chunk.row) / step * step;
                const int cb = std::min(ca + step, c1), rb = std::min(ra + step, r1);
                if (cb == ca || rb == ra) continue;
                const float fx = static_cast<float>(c - ca) / static_cast<float>(cb - ca);
                const float fz = static_cast<float>(r - ra) / static_cast<float>(rb - ra);
                const float h00 = f.height(ca, ra), h10 = f.height(cb, ra), h01 = f.height(ca, rb),
                            h11 = f.height(cb, rb);
                const float coarse = fx + fz <= 1 ? h00 + fx * (h10 - h00) + fz * (h01 - h00)
                                                  : h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11);
                error = std::max(error, std::abs(f.height(c, r) - coarse));
            }
    // A patch's edge through the chunk (a road, a clearing) blurs over a coarse cell.
    if (step > 1) {
        const Vec2 lo = f.samplePosition(chunk.column, chunk.row), hi = f.samplePosition(c1, r1);
        for (const Pad& pad : patches_) {
            const Vec2 reach = pad.reach();
            if (hi.x < pad.centre.x - reach.x || lo.x > pad.centre.x + reach.x ||
                hi.y < pad.centre.y - reach.y || lo.y > pad.centre.y + reach.y)
                continue;
            const bool inside = pad.cover(lo) >= 1 && pad.cover(hi) >= 1 &&
                                pad.cover(Vec2(lo.x, hi.y)) >= 1 && pad.cover(Vec2(hi.x, lo.y)) >= 1;
            if (!inside) error = std::max(error, 0.03f * f.cell * static_cast<float>(step));
        }
    }
    return error;
}

void Terrain::showDetail(Chunk& chunk, int detail) {
    std::vector<TerrainChunkMesh>& meshes = chunk.meshes[static_cast<size_t>(detail)];
    if (meshes.empty())
        // Far off, one surface for the whole chunk saves draws; the grain is too fine to tell there.
        meshes = terrainChunkMeshes(
            field_, chunk.column, chunk.row, kChunkCells, 1 << detail,
            [this](int c, int r) { return lookAt(c, r); }, detail >= 2);
    const Vec3 base = transform().position();
    while (chunk.renderers.size() < meshes.size()) {
        SceneObject& o = scene()->createObject("Terrain Chunk", &transform());
        // The meshes are laid out in the field's space.
        o.transform().setPosition(Vec3(offset_.x, base.y, offset_.y));
        o.transform().setRotation(Quat(1, 0, 0, 0));
        o.setLayer(object().layer());
        chunk.renderers.emplace_back(&o.addComponent<MeshRenderer>());
    }
    for (size_t i = 0; i < chunk.renderers.size(); ++i) {
        MeshRenderer* r = chunk.renderers[i].get();
        if (!r) continue;
        const bool used = i < meshes.size();
        r->object().setActive(used);
        if (!used) continue;
        r->setCustomMesh(meshes[i].mesh);
        r->material = meshes[i].material;
        r->color = Color{1, 1, 1, 1};
        // Slopes this gentle never shade the land at the sun's heights, and the whole land drawn
        // into the shadow map again would cost more than the rest of the casters together.
        r->castShadows = false;
    }
    // Only what is shown and the coarsest are kept: the others are quick to make again, and held
    // they would add up over every chunk the bullet camera and the scope have seen.
    for (int d = 0; d + 1 < kDetailLevels; ++d)
        if (d != detail) chunk.meshes[static_cast<size_t>(d)].clear();
    chunk.detail = detail;
}

void Terrain::afterFrame() {
    if (!drawn_ || chunks_.empty()) return;
    const RenderWorld* world = scene()->findExt<RenderWorld>();
    if (!world) return;
    // The view that fills the screen: the last camera drawn with a sky.
    const Camera* view = nullptr;
    for (const Camera* c : world->drawingCameras())
        if (c->clearFlags == CameraClear::Sky && c->drawsLayer(object().layer())) view = c;
    if (!view) return;
    const Vec3 eye = view->transform().position();
    const Vec3 forward = view->transform().forward();
    const float tanHalf = std::tan(glm::radians(std::clamp(view->fieldOfView, 1.0f, 170.0f)) / 2);
    const Renderer* renderer = Renderer::of(scene()->game());
    const int viewHeight = renderer ? renderer->height() : Renderer::kDefaultHeight;
    const float aspect = view->aspect();
    const float halfDiagonal = std::atan(tanHalf * std::sqrt(1 + aspect * aspect));
    for (Chunk& chunk : chunks_) {
        const Vec3 middle = (chunk.lo + chunk.hi) * 0.5f;
        const float radius = glm::length(chunk.hi - chunk.lo) * 0.5f;
        const Vec3 to = middle - eye;
        const float distance = glm::length(to);
        if (distance > radius) {
            const float angle = std::acos(std::clamp(glm::dot(to / distance, forward), -1.0f, 1.0f));
            if (angle - std::asin(std::min(radius / distance, 1.0f)) > halfDiagonal) continue;
        }
        const float nearest =
            std::max(glm::length(glm::max(glm::max(chunk.lo - eye, eye - chunk.hi), Vec3(0))), 1.0f);
        const float metresPerPixel = nearest * 2 * tanHalf / static_cast<float>(std::max(viewHeight, 1));
        const float allowed = kDetailPixels * metresPerPixel;
        // A little reluctance to go coarser keeps a chunk on the edge from flickering between two.
        int want = 0;
        for (int level = kDetailLevels - 1; level > 0; --level)
            if (detailError(chunk, level) < (level > chunk.detail ? 0.8f : 1.0f) * allowed) {
                want = level;
                break;
            }
        if (want != chunk.detail) showDetail(chunk, want);
    }
}

void Terrain::reflect(TypeBuilder<Terrain>& t) {
    t.field("style", &Terrain::style)
        .field("centre", &Terrain::centre)
        .field("size", &Terrain::size)
        .field("cellSize", &Terrain::cellSize)
        .field("seed", &Terrain::seed)
        .field("replaces", &Terrain::replaces);
}

}  // namespace game
