/*
 * Turns the JSON of a scene or template into objects of a target scene in three phases: read the
 * text and flatten its hierarchy into nodes, create the objects with their components, then set
 * the components' fields. Fields come last so that a reference can name an object further down the
 * file. Most problems are gathered instead of ending the build, so one run can report many. A
 * deferred instance leaves a callback with the scene, and when it runs, another builder creates
 * and sets that one object's content. Builders of the same file share a Groups record of what is
 * still unbuilt.
 */
#include "engine/assets/scene_file.h"

#include <algorithm>
#include <deque>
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

// A key that the builder reads from an object must be listed here too, or collect reports it as
// unknown and the file fails.
const char* const kNodeKeys[] = {"name",  "tag",      "layer",         "active",   "position",   "rotation",
                                 "scale", "deferred", "survivesLoads", "template", "components", "children"};

bool isNodeKey(const std::string& key) {
    return std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) != std::end(kNodeKeys);
}

// Only a literal true defers. A value of another type counts as not deferred here, and create
// reports it.
bool isDeferred(const json& j) {
    auto it = j.find("deferred");
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// Fields that hold objects or components, or lists of them: the ones a path can point into a group.
bool refersToObjects(const FieldType& type) {
    const FieldType& t = type.kind == Kind::List && type.element ? *type.element : type;
    return t.kind == Kind::Object || t.kind == Kind::Component;
}

// `ref` is a path to an object inside `group`, or to one of the group's own components.
bool pointsInto(const json& ref, const SceneObject& group) {
    if (!ref.is_string()) return false;
    const std::string& path = ref.get_ref<const std::string&>();
    const std::string at = group.path();
    // The separator keeps longer names apart: for a group at "Cave", "Cave/Torch" and "Cave:Light"
    // point into it, while "Cavern/Torch" does not. "Cave" alone does not either, because the
    // group object itself exists even while its content is unbuilt.
    return path.size() > at.size() && path.starts_with(at) &&
           (path[at.size()] == '/' || path[at.size()] == ':');
}

bool namesInside(const json& value, const SceneObject& group) {
    if (!value.is_array()) return pointsInto(value, group);
    return std::any_of(value.begin(), value.end(), [&](const json& e) { return pointsInto(e, group); });
}

}  // namespace

// Owned jointly by a file's builder and the callbacks it leaves with the scene, so it outlives the
// builder. A group enters `unbuilt` when it is deferred or left out, and leaves it when a builder
// starts to fill it.
struct SceneBuilder::Groups {
    std::string label;
    struct Group {
        Ref<SceneObject> object;
        bool leftOut;  // its file could not be built; otherwise deferred and still waiting
    };
    std::vector<Group> unbuilt;
    // What the deferred instances and the fields naming into them need of the file after its load.
    std::deque<json> kept;
    // A field whose value names into a waiting group, remembered so that it can be set again once
    // the group is filled. `value` points into `kept` and holds the value as the file gave it,
    // including the references dropped the first time.
    struct Late {
        Ref<Component> component;
        const FieldInfo* field;
        const json* value;
        std::string path;
    };
    std::vector<Late> late;

    // Groups left out do not count: nothing fills them later, so a field naming into one has no
    // second setting to wait for.
    bool namesWaiting(const json& value) const {
        return std::any_of(unbuilt.begin(), unbuilt.end(), [&](const Group& g) {
            return !g.leftOut && g.object && namesInside(value, *g.object);
        });
    }
    // `value` with its references into groups not built dropped; nothing when it has none.
    std::optional<json> withoutUnbuilt(const json& value) const {
        auto inside = [&](const json& e) {
            return std::any_of(unbuilt.begin(), unbuilt.end(),
                               [&](const Group& g) { return g.object && pointsInto(e, *g.object); });
        };
        // A reference into such a group points at nothing; a list of them keeps the rest.
        if (inside(value)) return json(nullptr);
        // Returning nothing tells the caller to use the original, which saves a copy. With "Cave"
        // unbuilt, ["Cave/Torch", "Door"] becomes ["Door"], and a list of nothing but such
        // references becomes an empty list, not null.
        if (!value.is_array() || std::none_of(value.begin(), value.end(), inside)) return std::nullopt;
        json kept = json::array();
        for (const auto& e : value)
            if (!inside(e)) kept.push_back(e);
        return kept;
    }
};

// Members are initialised in the order the class declares them, label_ before file_, so the label
// is taken from the path before the path is moved away.
SceneBuilder::SceneBuilder(Scene& target, std::filesystem::path file, FileKind kind)
    : scene_(target),
      label_(file.string()),
      file_(std::move(file)),
      fromText_(false),
      kind_(kind),
      groups_(std::make_shared<Groups>()) {
    groups_->label = label_;
}

SceneBuilder::SceneBuilder(Scene& target, std::string label, std::string text, FileKind kind)
    : scene_(target),
      label_(std::move(label)),
      text_(std::move(text)),
      fromText_(true),
      kind_(kind),
      groups_(std::make_shared<Groups>()) {
    groups_->label = label_;
}

// Nothing has to be read, so the node is collected here and building starts at Create. `node` must
// outlive the builder, which keeps pointers into it. The label is copied before `groups` is moved
// from, which relies on label_ being declared ahead of groups_.
SceneBuilder::SceneBuilder(Scene& target, std::shared_ptr<Groups> groups, const json& node, std::string path,
                           SceneObject& into)
    : scene_(target),
      label_(groups->label),
      fromText_(false),
      kind_(FileKind::Scene),
      groups_(std::move(groups)),
      fillNode_(&node),
      fillTarget_(&into) {
    // References into the group from its own content are looked up as the group is built.
    std::erase_if(groups_->unbuilt, [&](const Groups::Group& g) { return g.object == &into; });
    collect(node, -1, path);
    phase_ = Phase::Create;
}

SceneBuilder::~SceneBuilder() = default;

void SceneBuilder::problem(const std::string& path, const std::string& what) {
    problems_.push_back(label_ + ": " + (path.empty() ? "" : path + ": ") + what);
}

void SceneBuilder::logProblems() const {
    for (const auto& p : problems_) Log::error(p);
}

float SceneBuilder::progress() const {
    if (phase_ == Phase::Done) return 1.0f;
    if (phase_ == Phase::Read) return 0.0f;
    // Reading counts as 1 and each node as 2, once for creating and once for its fields. With 3
    // nodes the total is 7: one node created gives 2/7, and one node's fields set gives (1 + 1 +
    // 3)/7.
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
    // A template file is itself one object, the root, while a scene file wraps a list of roots.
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
    // A scene without "objects" is an empty scene, not a problem.
    if (it == doc_.end()) return true;
    if (!it->is_array()) {
        problem("objects", "expected a list of objects");
        return false;
    }
    for (size_t i = 0; i < it->size(); ++i) collect((*it)[i], -1, jsonPath("objects", i));
    return true;
}

// Appends an object and then its children, depth first, so a parent's index is below those of its
// children and create reaches the parent first. Nodes keep pointers into the JSON, so it must not
// change or move after this.
void SceneBuilder::collect(const json& j, int parent, const std::string& path) {
    if (!j.is_object()) {
        problem(path, "expected an object");
        return;
    }
    // Far deeper than any scene needs, and shallow enough for every walk over a hierarchy.
    constexpr int kMaxDepth = 100;
    // The depth is counted by walking up the parents. A root has depth 0, so depths 0 to 99 pass
    // and 100 is refused together with all below it, which also bounds this function's recursion.
    int depth = 0;
    for (int p = parent; p >= 0 && depth <= kMaxDepth; p = nodes_[static_cast<size_t>(p)].parent) ++depth;
    if (depth >= kMaxDepth) {
        problem(path, "objects nested more than " + std::to_string(kMaxDepth) + " levels deep");
        return;
    }
    for (auto& [key, value] : j.items())
        if (!isNodeKey(key)) problem(jsonPath(path, key), "unknown key");
    int index = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{&j, parent, path, nullptr, {}});
    // A deferred instance's children are built with the rest of its content.
    if (&j != fillNode_ && isDeferred(j)) return;
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            problem(jsonPath(path, "children"), "expected a list of objects");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i)
            collect((*it)[i], index, jsonPath(jsonPath(path, "children"), i));
    }
}

// Makes one object with its components, leaving their fields for setFields. On a failure
// node.object stays null, which makes its children return here without a report of their own and
// makes step skip its fields. A bad optional key is reported, but the object is still made.
void SceneBuilder::create(Node& node) {
    const json& j = *node.json;
    Transform* parent = nullptr;
    if (node.parent >= 0) {
        SceneObject* p = nodes_[static_cast<size_t>(node.parent)].object;
        if (!p) return;  // the parent failed; its problem is reported already
        parent = &p->transform();
    }
    // Reports a value of the wrong type but not an absent key, since whether absence matters
    // depends on the caller.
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
    // The object being filled in was made, named and placed when the file was loaded.
    const bool filling = node.json == fillNode_;
    if (auto it = j.find("deferred"); it != j.end() && !it->is_boolean())
        problem(jsonPath(node.path, "deferred"), "expected a bool, got " + it->dump());
    const bool deferred = !filling && isDeferred(j);
    if (deferred) {
        if (!checkDeferral(node)) return;
        obj = &scene_.createUnborn(name, parent);
    } else if (isInstance) {
        obj = instantiate(node, templateName, hasName ? &name : nullptr, parent);
        if (!obj) return;
        if (hasName && !filling) obj->setName(name);
    } else {
        if (!hasName) {
            // A name that is not a string was reported by `str` already, so this adds a message
            // only when the key is absent.
            if (!j.contains("name")) problem(node.path, "an object needs a \"name\"");
            return;
        }
        obj = &scene_.createUnborn(name, parent);
    }
    node.object = obj;
    // The template's components may already be on the object, so the file's entries merge with
    // them. Tag, layer, active flag and pose were applied at load; returning here keeps whatever
    // has changed them since.
    if (filling) {
        addComponents(node, *obj, true);
        return;
    }

    std::string tag;
    if (str("tag", tag)) obj->setTag(tag);
    if (auto it = j.find("layer"); it != j.end()) {
        // -1 fails the range check below, so a value that is neither an integer nor a string, such
        // as 2.5, and an integer too large for an int end in the same message.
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
        // The three keys differ in their first letter, which is enough to tell them apart.
        if (key[0] == 'p')
            t.setLocalPosition(v);
        else if (key[0] == 'r')
            t.setLocalRotation(fromEuler(v));
        else
            t.setLocalScale(v);
    }
    if (auto it = j.find("survivesLoads"); it != j.end()) {
        if (!it->is_boolean())
            problem(jsonPath(node.path, "survivesLoads"), "expected a bool, got " + it->dump());
        else if (it->get<bool>() && parent)
            problem(jsonPath(node.path, "survivesLoads"), "only a root object can survive loads");
        else if (it->get<bool>())
            obj->markSurvivesLoads();
    }
    if (deferred)
        defer(node, *obj);
    else
        addComponents(node, *obj, isInstance);
}

SceneObject* SceneBuilder::instantiate(Node& node, const std::string& templateName, const std::string* name,
                                       Transform* parent) {
    const bool filling = node.json == fillNode_;
    const bool level = templateName.starts_with("levels/");
    std::string error;
    if (auto loaded = Template::assetKind().load(templateName, error)) {
        const Template& tmpl = *std::static_pointer_cast<const Template>(loaded);
        if (!filling) return scene_.instantiateUnborn(tmpl, parent);
        // The scene file made the object itself; its template's root must not say otherwise.
        const SceneObject& root = *tmpl.prototype();
        const Transform& pose = root.transform();
        // The comparison is exact, and one difference, such as layer 3 or a scale of 2, is enough
        // to refuse the template: `error` is then set and the code below leaves the object without
        // the template's content.
        if (root.tag() == "Untagged" && root.layer() == 0 && root.activeSelf() &&
            pose.localPosition() == Vec3(0) && pose.localRotation() == Quat(1, 0, 0, 0) &&
            pose.localScale() == Vec3(1)) {
            scene_.instantiateUnbornInto(tmpl, *fillTarget_);
            return fillTarget_;
        }
        error =
            "the root of deferred content takes its tag, layer, active flag and pose from the scene file "
            "(the template's root sets its own)";
    }
    // An ordinary template that fails is a problem, which fails the whole file. For a level or
    // deferred content the message goes straight to the log instead of through problem(), so
    // failed() is not affected and building goes on.
    if (!level && !filling) {
        problem(jsonPath(node.path, "template"), "no template \"" + templateName + "\" (" + error + ")");
        return nullptr;
    }
    // One bad level file must not take the other levels down (nor one bad piece of deferred
    // content the running scene): its group stays, empty. The error names the file and the place.
    Log::error(label_ + ": " + jsonPath(node.path, "template") + ": " + (level ? "level" : "template") +
               " \"" + templateName + "\" left out: " + error);
    // A level without a name of its own is called by what follows the seven characters of
    // "levels/": "levels/cave" gives "cave". The group is then listed as left out, so references
    // into it are dropped without being remembered for later.
    SceneObject* group =
        filling ? fillTarget_ : &scene_.createUnborn(name ? *name : templateName.substr(7), parent);
    groups_->unbuilt.push_back({group, true});
    return group;
}

// The first rule that is broken is the one reported. The name has to stand in the scene file
// because the template is not loaded until the content is built.
bool SceneBuilder::checkDeferral(const Node& node) {
    const json& j = *node.json;
    const std::string path = jsonPath(node.path, "deferred");
    if (kind_ == FileKind::Template)
        problem(path, "only a scene file defers content (a template is copied whole)");
    else if (!j.contains("template"))
        problem(path, "only a template instance can be deferred");
    else if (!j.contains("name"))
        problem(path, "a deferred instance needs a \"name\"");
    else if (auto it = j.find("survivesLoads"); it != j.end() && it->is_boolean() && it->get<bool>())
        problem(path, "a deferred instance cannot survive loads");
    else
        return true;
    return false;
}

// Runs in the Create phase, so every group deferred by this file is listed before the Fields phase
// checks the first reference.
void SceneBuilder::defer(Node& node, SceneObject& object) {
    groups_->unbuilt.push_back({&object, false});
    // The node is copied because this builder's document goes away with it. A deque does not move
    // its elements when it grows at the end, so this reference and the pointers in `late` stay
    // valid as more is kept.
    const json& kept = groups_->kept.emplace_back(*node.json);
    // This builder may be gone when the callback runs, so the callback captures nothing of it:
    // `groups` keeps the copied node alive, and the scene is taken from the object. Problems can
    // no longer fail the load, so they are logged.
    scene_.deferContent(object, [groups = groups_, &kept, path = node.path](SceneObject& into) {
        SceneBuilder fill(*into.scene(), groups, kept, path, into);
        fill.finish();
        fill.logProblems();
    });
}

// Attaches the listed components, or with `mergeWithExisting` reuses the first one on the object
// that the type accepts, so that an entry can override single fields of a template's component. A
// second entry of the same type then lands on that same component. A bad entry is reported and the
// rest still go on.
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
        if (mergeWithExisting)
            for (const auto& c : obj.components())
                if (type->accepts(*c)) {
                    comp = c.get();
                    break;
                }
        if (!comp) {
            // A registered component type may still give nothing here, when it cannot be made by
            // itself.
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
        // Only the entry is noted now: its fields may refer to objects that are not created yet.
        node.components.push_back(Pending{comp, &cj, path});
    }
}

// Runs when every node has been through create, so the resolver can find objects anywhere in the
// file. The type is asked of the component itself, not read from the entry, since a merged
// component was matched through `accepts`.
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
            // References into groups not built are left out (and, for deferred ones, set again
            // when the group is built): looking them up would build what is deferred.
            std::optional<json> kept;
            if (refersToObjects(*f->type)) {
                // The full value is remembered before anything is dropped from it, as the later
                // setting needs the dropped references. A field that names only into left-out
                // groups is not remembered.
                if (groups_->namesWaiting(value))
                    groups_->late.push_back({p.component, f, &groups_->kept.emplace_back(value), fieldPath});
                kept = groups_->withoutUnbuilt(value);
            }
            Value v;
            std::string error;
            // Conversion comes first and the setter runs only if it succeeds; either one leaves
            // its reason in `error`. A failed field does not stop the ones after it.
            if (jsonToValue(*f->type, kept ? *kept : value, v, error, &resolver) && f->set(self, v, error))
                continue;
            problem(fieldPath, error);
        }
    }
}

// Starts again from each remembered value, not from what the field holds now. If a list names into
// groups A and B and A is filled first, B's references are dropped once more, and the list is set
// again when B is filled. A component destroyed in the meantime is skipped.
void SceneBuilder::settleFilledGroup() {
    SceneResolver resolver(scene_);
    for (const Groups::Late& late : groups_->late) {
        Component* c = late.component.get();
        if (!c || !namesInside(*late.value, *fillTarget_)) continue;
        std::optional<json> kept = groups_->withoutUnbuilt(*late.value);
        Value v;
        std::string error;
        if (!jsonToValue(*late.field->type, kept ? *kept : *late.value, v, error, &resolver) ||
            !late.field->set(Registry::instance().of(*c)->self(*c), v, error))
            problems_.push_back(label_ + ": " + late.path + ": " + error);
    }
}

// The first call on a fresh builder only reads, whatever the budget. After that each node costs
// one per phase. With 3 nodes and a budget of 2, the second call creates two, the third creates
// one and sets the fields of one, the fourth sets the last two, and the fifth finds nothing left
// and returns true.
bool SceneBuilder::step(size_t budget) {
    if (phase_ == Phase::Read) {
        // A file that does not parse has nothing more to report.
        phase_ = read() ? Phase::Create : Phase::Done;
        cursor_ = 0;
        return phase_ == Phase::Done;
    }
    size_t done = 0;
    while (phase_ != Phase::Done && done < budget) {
        // Changing phase uses no budget. The remembered fields are settled only when the filled
        // object's own fields are set and its content is in place for the resolver.
        if (cursor_ >= nodes_.size()) {
            phase_ = phase_ == Phase::Create ? Phase::Fields : Phase::Done;
            cursor_ = 0;
            if (phase_ == Phase::Done && fillTarget_) settleFilledGroup();
            continue;
        }
        Node& node = nodes_[cursor_++];
        if (phase_ == Phase::Create)
            create(node);
        else if (node.object)
            setFields(node);
        ++done;
    }
    return phase_ == Phase::Done;
}

// The budget is the largest size_t, so no real node count exhausts it. The loop is still needed
// because reading takes a call of its own.
bool SceneBuilder::finish() {
    while (!step(static_cast<size_t>(-1))) {
    }
    return problems_.empty();
}

}  // namespace engine
