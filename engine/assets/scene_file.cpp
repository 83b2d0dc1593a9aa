/*
 * Turns a JSON document into objects of the target scene in three passes driven by step(): read()
 * parses it and flattens the hierarchy into nodes_, create() makes the objects with their
 * components, and setFields() fills in the component fields. Fields wait for the last pass so that
 * a reference can name an object that stands later in the document. The nodes keep pointers into
 * doc_, so it must stay unchanged after reading. A problem in one node is recorded and the passes
 * go on; only an unusable document ends the build early.
 */
#include "engine/assets/scene_file.h"

#include <algorithm>
#include <optional>

#include "engine/assets/asset.h"
#include "engine/assets/json_file.h"
#include "engine/assets/template.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/registry/type_registry.h"

namespace engine {

std::filesystem::path scenePath(const std::string& name) {
    return AssetKind::locate(std::filesystem::path("scenes") / (name + ".json"));
}

namespace {

using nlohmann::json;

// collect() reports a key that is not listed here, so a key that create() or addComponents()
// starts to read must be added too.
const char* const kNodeKeys[] = {"name",  "tag",           "layer",    "active",     "position", "rotation",
                                 "scale", "survivesLoads", "template", "components", "children"};

bool isNodeKey(const std::string& key) {
    return std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) != std::end(kNodeKeys);
}

}  // namespace

// Members are initialised in the order the class declares them, label_ before file_, so the label
// is taken from the path before the path is moved away.
SceneBuilder::SceneBuilder(Scene& target, std::filesystem::path file, FileKind kind)
    : scene_(target), label_(file.string()), file_(std::move(file)), fromText_(false), kind_(kind) {}

SceneBuilder::SceneBuilder(Scene& target, std::string label, std::string text, FileKind kind)
    : scene_(target), label_(std::move(label)), text_(std::move(text)), fromText_(true), kind_(kind) {}

void SceneBuilder::problem(const std::string& path, const std::string& what) {
    problems_.push_back(label_ + ": " + (path.empty() ? "" : path + ": ") + what);
}

void SceneBuilder::logProblems() const {
    for (const auto& p : problems_) Log::error(p);
}

// Counts one unit for reading and two per node, one for each later pass. With 4 nodes the total is
// 9; at cursor 2 of the Fields pass 1 + 2 + 4 = 7 are done, about 0.78. During Read the number of
// nodes is not known yet, hence the plain 0.
float SceneBuilder::progress() const {
    if (phase_ == Phase::Done) return 1.0f;
    if (phase_ == Phase::Read) return 0.0f;
    float total = 1.0f + 2.0f * static_cast<float>(nodes_.size());
    float done = 1.0f + static_cast<float>(cursor_) +
                 (phase_ == Phase::Fields ? static_cast<float>(nodes_.size()) : 0);
    return std::min(done / total, 1.0f);
}

bool SceneBuilder::read() {
    std::string error;
    bool ok = fromText_ ? parseJsonText(text_, doc_, error) : readJsonFile(file_, doc_, error);
    if (!ok) {
        problem("", error);
        return false;
    }
    // The document of a template is itself the root object, without an "objects" list around it.
    if (kind_ == FileKind::Template) {
        collect(doc_, -1, "");
        return true;
    }
    if (!doc_.is_object()) {
        problem("", "expected an object with a list \"objects\"");
        return false;
    }
    for (auto& [key, value] : doc_.items())
        if (key != "objects") problem(key, "unknown key (a scene file holds \"objects\")");
    auto it = doc_.find("objects");
    // A document without the list is an empty scene, not a problem.
    if (it == doc_.end()) return true;
    if (!it->is_array()) {
        problem("objects", "expected a list of objects");
        return false;
    }
    for (size_t i = 0; i < it->size(); ++i) collect((*it)[i], -1, jsonPath("objects", i));
    return true;
}

// Appends the node and then its children, depth first, so a parent stands before its children in
// nodes_ and create() has made it by the time they need it. A parent of -1 marks a root.
void SceneBuilder::collect(const json& j, int parent, const std::string& path) {
    if (!j.is_object()) {
        problem(path, "expected an object");
        return;
    }
    // Far deeper than any scene needs, and shallow enough for every walk over a hierarchy.
    constexpr int kMaxDepth = 100;
    // Counts the ancestors: a root has 0, so a node with 99 is accepted and one with 100 is
    // refused together with everything below it.
    int depth = 0;
    for (int p = parent; p >= 0 && depth <= kMaxDepth; p = nodes_[static_cast<size_t>(p)].parent) ++depth;
    if (depth >= kMaxDepth) {
        problem(path, "objects nested more than " + std::to_string(kMaxDepth) + " levels deep");
        return;
    }
    for (auto& [key, value] : j.items())
        if (!isNodeKey(key)) problem(jsonPath(path, key), "unknown key");
    // Children get the index of their parent, not a pointer, because their own push_back calls can
    // move the nodes in memory.
    int index = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{&j, parent, path, nullptr, {}});
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            problem(jsonPath(path, "children"), "expected a list of objects");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i)
            collect((*it)[i], index, jsonPath(jsonPath(path, "children"), i));
    }
}

// Leaves node.object null when no object could be made; the children then return early and step()
// skips the node in the Fields pass.
void SceneBuilder::create(Node& node) {
    const json& j = *node.json;
    Transform* parent = nullptr;
    if (node.parent >= 0) {
        SceneObject* p = nodes_[static_cast<size_t>(node.parent)].object;
        if (!p) return;  // the parent failed; its problem is reported already
        parent = &p->transform();
    }
    // Returns false both for a missing key and for a value of the wrong type, but reports only the
    // second.
    auto str = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_string()) {
            problem(jsonPath(node.path, key), "expected a string, got " + it->dump());
            return false;
        }
        out = it->get<std::string>();
        return true;
    };

    SceneObject* obj = nullptr;
    std::string name, templateName;
    bool hasName = str("name", name);
    bool isInstance = str("template", templateName);
    if (isInstance) {
        std::string error;
        auto loaded = Template::assetKind().load(templateName, error);
        if (loaded) {
            obj = scene_.instantiateUnborn(*std::static_pointer_cast<const Template>(loaded), parent);
            if (!obj) return;
            // Without a name of its own the instance keeps the one it was copied with. The
            // properties further down work the same way: only keys that are present override the
            // copy.
            if (hasName) obj->setName(name);
        } else if (templateName.starts_with("levels/")) {
            // One bad level file must not take the other levels down: its group stays, empty.
            // The error names the level file and the place in it.
            Log::error(label_ + ": " + jsonPath(node.path, "template") + ": level \"" + templateName +
                       "\" left out: " + error);
            // The failure went to the log and not to problems_, so finish() can still succeed.
            // Without a name the group is called after the file: "levels/level-01" gives
            // "level-01".
            obj = &scene_.createUnborn(hasName ? name : templateName.substr(7), parent);
            leftOut_.push_back(obj);
        } else {
            problem(jsonPath(node.path, "template"), "no template \"" + templateName + "\" (" + error + ")");
            return;
        }
    } else {
        if (!hasName) {
            // A name of the wrong type was reported by str() already, so only a missing one is
            // reported here.
            if (!j.contains("name")) problem(node.path, "an object needs a \"name\"");
            return;
        }
        obj = &scene_.createUnborn(name, parent);
    }
    // Set before the properties are read, so that a bad tag or layer does not keep the children
    // and fields from being checked as well.
    node.object = obj;

    std::string tag;
    if (str("tag", tag)) obj->setTag(tag);
    if (auto it = j.find("layer"); it != j.end()) {
        // Stays -1 for anything that gives no layer, such as 2.5 or true, so the range check below
        // reports these cases along with numbers out of range.
        int layer = -1;
        if (it->is_number_integer() && !jsonInt(*it, layer))
            layer = -1;
        else if (it->is_string())
            layer = Layers::byName(it->get<std::string>());
        if (layer < 0 || layer >= Layers::kCount)
            problem(jsonPath(node.path, "layer"),
                    "expected a layer number 0..31 or a layer name, got " + it->dump());
        else
            obj->setLayer(layer);
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean())
            obj->setActive(it->get<bool>());
        else
            problem(jsonPath(node.path, "active"), "expected a bool, got " + it->dump());
    }
    Transform& t = obj->transform();
    const char* poseKeys[] = {"position", "rotation", "scale"};
    // The keys are told apart by their first letter below, so a further key must not begin with p
    // or r unless those tests change.
    for (const char* key : poseKeys) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        float xyz[3];
        if (!jsonFloats(*it, 3, 3, xyz)) {
            problem(jsonPath(node.path, key), std::string("expected ") +
                                                  (key[0] == 'r' ? "Euler degrees " : "") +
                                                  "[x, y, z], got " + it->dump());
            continue;
        }
        const Vec3 v(xyz[0], xyz[1], xyz[2]);
        if (key[0] == 'p')
            t.setLocalPosition(v);
        else if (key[0] == 'r')
            t.setLocalRotation(fromEuler(v));
        else
            t.setLocalScale(v);
    }
    // An explicit false is accepted on a child object too; only true needs a root.
    if (auto it = j.find("survivesLoads"); it != j.end()) {
        if (!it->is_boolean())
            problem(jsonPath(node.path, "survivesLoads"), "expected a bool, got " + it->dump());
        else if (it->get<bool>() && parent)
            problem(jsonPath(node.path, "survivesLoads"), "only a root object can survive loads");
        else if (it->get<bool>())
            obj->markSurvivesLoads();
    }
    addComponents(node, *obj, isInstance);
}

// Finds or attaches the components but leaves their fields alone: each usable entry is queued in
// node.components for setFields().
void SceneBuilder::addComponents(Node& node, SceneObject& obj, bool mergeWithExisting) {
    auto it = node.json->find("components");
    if (it == node.json->end()) return;
    std::string listPath = jsonPath(node.path, "components");
    if (!it->is_array()) {
        problem(listPath, "expected a list of components");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const json& cj = (*it)[i];
        std::string path = jsonPath(listPath, i);
        if (!cj.is_object()) {
            problem(path, "expected a component object with a \"type\"");
            continue;
        }
        auto typeIt = cj.find("type");
        if (typeIt == cj.end() || !typeIt->is_string()) {
            problem(path, "a component needs a \"type\" string");
            continue;
        }
        std::string typeName = typeIt->get<std::string>();
        const TypeInfo* type = Registry::instance().find(typeName);
        if (!type || !type->isComponent()) {
            problem(jsonPath(path, "type"), "unknown component type \"" + typeName + "\"");
            continue;
        }
        Component* comp = nullptr;
        // On an instance an entry adjusts the first component its type accepts and attaches a new
        // one only when there is none. Two entries matching the same component both apply to it,
        // and the later one wins where they set the same field.
        if (mergeWithExisting)
            for (const auto& c : obj.components())
                if (type->accepts(*c)) {
                    comp = c.get();
                    break;
                }
        if (!comp) {
            std::unique_ptr<Component> made = type->create();
            if (!made) {
                problem(jsonPath(path, "type"), typeName + " cannot be placed on its own");
                continue;
            }
            comp = &obj.attachComponent(std::move(made));
        }
        if (auto en = cj.find("enabled"); en != cj.end()) {
            if (en->is_boolean())
                comp->setEnabled(en->get<bool>());
            else
                problem(jsonPath(path, "enabled"), "expected a bool, got " + en->dump());
        }
        node.components.push_back(Pending{comp, &cj, path});
    }
}

// Looks the type up from the component itself, not from the "type" string, so a component found by
// merging is set through its own type's fields.
void SceneBuilder::setFields(Node& node) {
    SceneResolver resolver(scene_);
    for (const Pending& p : node.components) {
        const TypeInfo* type = Registry::instance().of(*p.component);
        void* self = type->self(*p.component);
        for (auto& [key, value] : p.json->items()) {
            if (key == "type" || key == "enabled") continue;
            const FieldInfo* f = type->field(key);
            std::string fieldPath = jsonPath(p.path, key);
            if (!f) {
                problem(fieldPath, type->name() + " has no field \"" + key + "\"");
                continue;
            }
            Value v;
            std::string error;
            if (jsonToValue(*f->type, value, v, error, &resolver) && f->set(self, v, error)) continue;
            // The value is tried as written first. Only when that fails are references into
            // left-out levels dropped and the rest tried again; without such references the first
            // error is the one reported.
            if (auto kept = withoutLeftOut(value);
                kept && jsonToValue(*f->type, *kept, v, error, &resolver) && f->set(self, v, error))
                continue;
            problem(fieldPath, error);
        }
    }
}

std::optional<nlohmann::json> SceneBuilder::withoutLeftOut(const nlohmann::json& value) const {
    if (leftOut_.empty()) return std::nullopt;
    auto inside = [&](const json& j) {
        if (!j.is_string()) return false;
        const std::string& ref = j.get_ref<const std::string&>();
        // The slash keeps similar names apart: with a group at "World/level-1",
        // "World/level-1/Door" is inside, but "World/level-10/Door" is not. Nor is the group
        // itself, which does exist.
        return std::any_of(leftOut_.begin(), leftOut_.end(), [&](const SceneObject* group) {
            const std::string prefix = group->path() + "/";
            return ref.starts_with(prefix);
        });
    };
    // A reference into a left-out level points at nothing; a list of them keeps the rest.
    if (inside(value)) return json(nullptr);
    if (!value.is_array() || std::none_of(value.begin(), value.end(), inside)) return std::nullopt;
    // With the level L left out, ["A", "L/Door", "B"] becomes ["A", "B"]. Only direct elements are
    // looked at, not lists within the list.
    json kept = json::array();
    for (const auto& e : value)
        if (!inside(e)) kept.push_back(e);
    return kept;
}

// Reading takes one call of its own whatever the budget. With 3 nodes and a budget of 2, the
// second call creates two, the third creates the last and sets the fields of the first, the fourth
// sets the other two, and the fifth finds nothing left and returns true.
bool SceneBuilder::step(size_t budget) {
    if (phase_ == Phase::Read) {
        // A file that does not parse has nothing more to report.
        phase_ = read() ? Phase::Create : Phase::Done;
        cursor_ = 0;
        return phase_ == Phase::Done;
    }
    size_t done = 0;
    while (phase_ != Phase::Done && done < budget) {
        if (cursor_ >= nodes_.size()) {
            phase_ = phase_ == Phase::Create ? Phase::Fields : Phase::Done;
            cursor_ = 0;
            continue;
        }
        // The reference holds through create() because nodes_ grows only while reading. A node
        // without an object still uses up budget.
        Node& node = nodes_[cursor_++];
        if (phase_ == Phase::Create)
            create(node);
        else if (node.object)
            setFields(node);
        ++done;
    }
    return phase_ == Phase::Done;
}

// Carries on from wherever earlier step() calls stopped. The largest possible budget lets one call
// run through both passes after reading.
bool SceneBuilder::finish() {
    while (!step(static_cast<size_t>(-1))) {
    }
    return problems_.empty();
}

}  // namespace engine
