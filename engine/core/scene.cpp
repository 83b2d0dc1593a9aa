/*
 * Keeps a scene's objects and carries their components from birth to removal. New or copied
 * hierarchies can be built unborn, with no hook run, until activate() marks them live, runs
 * created() and enabled(), and queues started(). Active components join one list per hook, sorted
 * by dispatch order, which dispatch() walks and cleans of those that have left. The queued
 * destroy() calls only mark and queue; flushDestroyed() does the removal. Survivors of a load
 * leave through takeSurvivors() and enter the next scene through adopt(), which registers their
 * components afresh. Since hooks may change the scene around them, most loops that run hooks go by
 * weak handles or by index.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "engine/core/component_type.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/core/prototype.h"
#include "engine/core/scheduler.h"

namespace engine {

Scene::Scene(Game* game, std::string name) : game_(game), name_(std::move(name)) {}

Scene::~Scene() {
    // Unloading switches everything off first, while every object still exists.
    for (auto& o : objects_)
        if (o->live_ && o->activeInHierarchy_)
            for (auto& c : o->components_)
                if (c->created_ && c->enabled_) c->disabled();
    // Objects go while the extensions are still in place, so a component's destructor can still
    // reach them. The extensions then go in the reverse of their recorded order.
    objects_.clear();
    for (auto it = extensionOrder_.rbegin(); it != extensionOrder_.rend(); ++it) extensions_.erase(*it);
}

SceneObject& Scene::addObject(std::unique_ptr<SceneObject> object, Transform* parent) {
    SceneObject& o = *object;
    // The index is taken before the push, so it equals the object's own slot; release() relies on
    // that to find it without a search.
    o.sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    o.transform_.parent_ = parent;
    o.attachToParent();
    // Worked out from the parent's stored flag alone, so the parent's own flag must already be
    // right when a child is added.
    o.activeInHierarchy_ = o.activeSelf_ && (!parent || parent->object().activeInHierarchy_);
    return o;
}

SceneObject& Scene::createObject(std::string name, Transform* parent) {
    return addObject(std::make_unique<SceneObject>(this, std::move(name)), parent);
}

// With live_ off, the object is passed over by the hook passes until activate() picks it up.
SceneObject& Scene::createUnborn(std::string name, Transform* parent) {
    SceneObject& o = createObject(std::move(name), parent);
    o.live_ = false;
    return o;
}

// Gives the component the next place in dispatch order and forgets any membership of lists. An
// adopted component arrives with bits that speak of its former scene's lists; left set, they would
// make mergeJoins() take it for listed here already.
void Scene::registerComponent(Component& c) {
    c.dispatchOrder_ = ++nextDispatchOrder_;
    c.dispatchLive_ = c.joinQueued_ = false;
    c.listedIn_ = 0;
}

// created() runs once, even for a component that is disabled, and its flag is set first so that a
// nested call cannot run it again. enabled() may switch the component or its object off, so both
// are checked once more before it joins the lists and waits for its start.
void Scene::componentBecameActive(Component& c) {
    if (!c.created_) {
        c.created_ = true;
        c.created();
    }
    if (c.enabled_ && c.object_->activeInHierarchy_) {
        c.enabled();
        if (c.enabled_ && c.object_->activeInHierarchy_) {
            joinDispatch(c);
            queueStart(c);
        }
    }
}

namespace {
// A hook is a mask with one bit set, and its list number is that bit's position: mask 4 gives list
// 2.
int listOf(unsigned hook) {
    return std::countr_zero(hook);
}
}  // namespace

void Scene::joinDispatch(Component& c) {
    c.dispatchLive_ = true;
    // Enabled during a walk, after the walk's place: it gets this moment's hook, as it would
    // have had it never left.
    if (walking_ >= 0 && c.started_) {
        // Only a component that sorts after the walk's place is put in now. With the walk at order
        // 5, a component of order 8 is inserted further on and is still called in this pass; one
        // of order 3 waits for the next merge. Inserting behind the place would shift the entries
        // and make the walk call the current one twice.
        const unsigned bit = 1u << walking_;
        std::vector<Listed>& list = lists_[static_cast<size_t>(walking_)];
        if (!(c.listedIn_ & bit) && !(c.unusedHooks_ & bit) && walkedTo_ < list.size() &&
            list[walkedTo_].order < c.dispatchOrder_) {
            auto at = std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(walkedTo_) + 1, list.end(),
                                       c.dispatchOrder_,
                                       [](const Listed& l, std::uint64_t order) { return l.order < order; });
            list.insert(at, Listed{Ref<Component>(&c), c.dispatchOrder_});
            c.listedIn_ |= bit;
        }
    }
    // The lists of the other hooks are filled by the next mergeJoins(). The flag keeps a component
    // that is switched on and off repeatedly from being queued more than once.
    if (!c.joinQueued_) {
        c.joinQueued_ = true;
        joining_.emplace_back(&c);
    }
}

// Only a flag changes, so a hook can switch components off in the middle of a walk without moving
// entries under its index. If the component rejoins before its entry is swept out, the old entry
// simply serves again.
void Scene::leaveDispatch(Component& c) {
    // Taken out of the lists by their next walk.
    c.dispatchLive_ = false;
}

// Brings the components queued since the last walk into every list whose hook they use, keeping
// each list sorted by dispatch order. The listedIn_ bits prevent a second entry for one that never
// left a list.
void Scene::mergeJoins() {
    if (joining_.empty()) return;
    std::vector<Component*> fresh;
    for (const Ref<Component>& r : joining_)
        if (Component* c = r.get()) {
            // Cleared even for a component that has left again and is dropped here; otherwise a
            // later joinDispatch() would not queue it.
            c->joinQueued_ = false;
            if (c->dispatchLive_) fresh.push_back(c);
        }
    joining_.clear();
    std::sort(fresh.begin(), fresh.end(),
              [](const Component* a, const Component* b) { return a->dispatchOrder_ < b->dispatchOrder_; });
    std::vector<Listed> adding, merged;
    for (int k = 0; k < kHookLists; ++k) {
        const unsigned bit = 1u << k;
        adding.clear();
        for (Component* c : fresh)
            if (!(c->listedIn_ & bit) && !(c->unusedHooks_ & bit)) {
                adding.push_back(Listed{Ref<Component>(c), c->dispatchOrder_});
                c->listedIn_ |= bit;
            }
        if (adding.empty()) continue;
        std::vector<Listed>& list = lists_[static_cast<size_t>(k)];
        auto byOrder = [](const Listed& a, const Listed& b) { return a.order < b.order; };
        // Newly made components have the highest orders, so appending usually does: 9 and 12 go
        // straight after 1, 4, 7. A component switched back on may belong in between, as 5 does,
        // and then the two sorted runs are merged.
        if (list.empty() || list.back().order < adding.front().order) {
            list.insert(list.end(), adding.begin(), adding.end());
            continue;
        }
        merged.clear();
        merged.reserve(list.size() + adding.size());
        std::merge(list.begin(), list.end(), adding.begin(), adding.end(), std::back_inserter(merged),
                   byOrder);
        list.swap(merged);
    }
}

// A component waits at most once, and one that has started is never queued again. The queue holds
// weak handles, so a component destroyed while waiting is skipped.
void Scene::queueStart(Component& c) {
    if (c.started_ || c.queuedForStart_) return;
    c.queuedForStart_ = true;
    pendingStart_.push_back(Ref<Component>(&c));
}

// Lists parents before their children. The pointers are plain, so callers that run hooks
// afterwards must allow for objects disappearing.
void Scene::collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const {
    out.push_back(&root);
    for (Transform* k : root.transform_.children()) collectSubtree(k->object(), out);
}

// Stops at a switched-off object, so content deferred beneath it stays unbuilt until something
// asks for it.
void Scene::buildShownContent(SceneObject& object) {
    if (!object.activeInHierarchy_) return;
    buildDeferredContent(object);
    // Copied after the build, so that children just made are included, and so that building
    // further down cannot disturb this loop.
    const std::vector<Transform*> kids = object.transform_.children();
    for (Transform* k : kids) buildShownContent(k->object());
}

void Scene::activate(SceneObject& root) {
    // Deferred content that is shown from the start is built before anything goes live.
    buildShownContent(root);
    std::vector<SceneObject*> subtree;
    collectSubtree(root, subtree);
    // Objects that are live already (survivors of a load) have had their hooks.
    std::erase_if(subtree, [](SceneObject* o) { return o->live_; });
    // The whole subtree is marked live before the first hook runs, so a hook that reaches a
    // sibling or child finds it live already.
    for (SceneObject* o : subtree) o->live_ = true;
    // Hooks may destroy objects or switch them off and may add components, so objects and
    // components are both held weakly from copied lists, and the active state is read again before
    // each one.
    std::vector<Ref<SceneObject>> refs(subtree.begin(), subtree.end());
    for (auto& r : refs) {
        SceneObject* o = r.get();
        if (!o || !o->activeInHierarchy_) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& c : comps)
            if (Component* comp = c.get(); comp && o->activeInHierarchy_) componentBecameActive(*comp);
    }
}

void Scene::activateAll() {
    // A copy of the roots, because the hooks run by activate() may add roots or remove them.
    std::vector<Ref<SceneObject>> roots(roots_.begin(), roots_.end());
    for (auto& r : roots)
        if (SceneObject* o = r.get()) activate(*o);
}

void Scene::runPendingStarts() {
    // Starts may instantiate objects whose components want starting too; they are handled in
    // the same pass so nothing reaches a frame unstarted.
    for (size_t guard = 0; !pendingStart_.empty() && guard < 64; ++guard) {
        std::vector<Ref<Component>> batch;
        // Swapping empties the queue before any start runs, so starts requested by this batch form
        // the next round. After 64 rounds whatever is left stays queued for the next call, which
        // keeps objects that endlessly spawn others from hanging the frame.
        batch.swap(pendingStart_);
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c) continue;
            c->queuedForStart_ = false;
            // One that is inactive now drops out of the queue unstarted; with its flag cleared,
            // componentBecameActive() can queue it again later.
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->started();
        }
    }
}

// Calls one hook on every started, active component in dispatch order. Entries that have died,
// left or do not use the hook are emptied on the way and erased only after the walk, because
// erasing at once would shift the places that walkedTo_ and joinDispatch() count by.
template <class F>
void Scene::dispatch(unsigned hook, F&& call) {
    mergeJoins();
    const int k = listOf(hook);
    std::vector<Listed>& list = lists_[static_cast<size_t>(k)];
    // A hook may itself cause another dispatch, so the outer walk's list and place are kept and
    // put back afterwards.
    const int outerWalk = walking_;
    const size_t outerPlace = walkedTo_;
    walking_ = k;
    bool holes = false;
    // By index, and to the list's end as it is now: a hook may enable a component that then
    // joins after this place (joinDispatch).
    for (size_t i = 0; i < list.size(); ++i) {
        walkedTo_ = i;
        Component* c = list[i].component.get();
        if (!c || !c->dispatchLive_ || (c->unusedHooks_ & hook)) {
            // Clearing the bit lets mergeJoins() list the component again should it rejoin.
            if (c) c->listedIn_ &= ~hook;
            list[i].component.reset();
            holes = true;
            continue;
        }
        // Skipped but kept in the list: it has not left, and may be started by the next walk.
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        call(*c);
    }
    walking_ = outerWalk;
    walkedTo_ = outerPlace;
    if (holes) std::erase_if(list, [](const Listed& l) { return !l.component; });
}

void Scene::dispatchPhysicsStep() {
    dispatch(Component::kPhysicsStep, [](Component& c) { c.physicsStep(); });
}
void Scene::dispatchFrame() {
    dispatch(Component::kFrame, [](Component& c) { c.frame(); });
}
void Scene::dispatchAfterFrame() {
    dispatch(Component::kAfterFrame, [](Component& c) { c.afterFrame(); });
}
void Scene::dispatchOverlay(Overlay& overlay) {
    dispatch(Component::kPaintOverlay, [&](Component& c) { c.paintOverlay(overlay); });
}

// Goes through the objects instead of the hook lists, so disabled components on active objects
// hear it too, provided created() has run. All are gathered before the first call, as a quitting()
// hook may change the scene.
void Scene::dispatchQuitting() {
    std::vector<Ref<Component>> all;
    for (auto& o : objects_)
        if (o->live_ && o->activeInHierarchy_)
            for (auto& c : o->components_)
                if (c->created_) all.emplace_back(c.get());
    for (auto& r : all)
        if (Component* c = r.get()) c->quitting();
}

// Finds an object by a path that starts at a root. It may build deferred content as it goes, even
// under switched-off objects, so a lookup can add objects to the scene.
SceneObject* Scene::find(std::string_view path) {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (SceneObject* r : roots_) {
        if (r->name() != rootName) continue;
        if (slash == std::string_view::npos) return r;
        // Name by name, so that deferred content on the way is there to be looked into.
        SceneObject* o = r;
        // For "Level/Door/Handle" the root is "Level" and rest is "Door/Handle"; the loop steps to
        // "Door", leaving "Handle", then to "Handle", leaving nothing. A path ending in a slash,
        // such as "Level/", gives the root itself.
        std::string_view rest = path.substr(slash + 1);
        while (o && !rest.empty()) {
            buildDeferredContent(*o);
            const size_t next = rest.find('/');
            Transform* t = o->transform().find(rest.substr(0, next));
            o = t ? &t->object() : nullptr;
            rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        }
        // Several roots may share a name; when the rest of the path fails under one, the next is
        // tried.
        if (o) return o;
    }
    return nullptr;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    visit(
        [&](SceneObject& o) {
            if (o.compareTag(tag)) found = &o;
            // False once a match is held, to end the visit there.
            return !found;
        },
        false);
    return found;
}

std::vector<SceneObject*> Scene::findObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    visit(
        [&](SceneObject& o) {
            if (o.compareTag(tag)) out.push_back(&o);
            return true;
        },
        false);
    return out;
}

// Unlike the hook passes this does not look at live_, so a copy that is active but not yet
// activated is counted as well.
size_t Scene::countActiveWithTag(std::string_view tag) const {
    // Down the active hierarchy only: a switched-off subtree (39 of the gameplay scene's levels)
    // is passed over whole instead of object by object, every frame a spawner counts.
    auto count = [&](auto& self, const SceneObject& o) -> size_t {
        if (!o.activeInHierarchy_) return 0;
        size_t n = o.compareTag(tag) ? 1 : 0;
        for (const Transform* child : o.transform_.children()) n += self(self, child->object());
        return n;
    };
    size_t n = 0;
    for (const SceneObject* root : roots_) n += count(count, *root);
    return n;
}

// --- Copies ---

SceneObject& Scene::cloneHierarchy(const SceneObject& original, Transform* parent, SceneObject* into) {
    // Works in two passes. The first makes every object and component and notes in remap which
    // copy stands for which original; the second copies the fields. A component on the first child
    // may refer to the second child, whose copy does not exist until the first pass is over.
    RemapTable remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto build = [&](auto& self, const SceneObject& src, Transform* under) -> SceneObject& {
        // Given a target, the original's root is poured into it: the target gains the components
        // and children but keeps its own name, tag, layer, transform and active state.
        const bool filling = into && &src == &original;
        SceneObject& copy = filling ? *into : createUnborn(src.name(), under);
        if (!filling) {
            copy.tag_ = src.tag_;
            copy.layer_ = src.layer_;
            copy.activeSelf_ = src.activeSelf_;
            // addObject() worked this out before the original's activeSelf_ was copied, so it is
            // computed again. Parents are built first, which makes the parent's flag ready to
            // read.
            copy.activeInHierarchy_ = copy.activeSelf_ && (!under || under->object().activeInHierarchy_);
            copy.transform_.localPosition_ = src.transform_.localPosition_;
            copy.transform_.localRotation_ = src.transform_.localRotation_;
            copy.transform_.localScale_ = src.transform_.localScale_;
            copy.transform_.touch();
        }
        remap.objects[&src] = &copy;
        for (const auto& c : src.components_) {
            const ComponentType* type = c->type();
            std::unique_ptr<Component> made = type ? type->create() : nullptr;
            if (!made) {
                Log::warn("copy of \"" + src.path() + "\": " + c->typeName() +
                          " is not registered and is left out");
                // A component left out is in neither remap nor pairs, so the second pass can use
                // type() without a null check.
                continue;
            }
            made->enabled_ = c->enabled_;
            Component& placed = copy.attachComponent(std::move(made));
            remap.components[c.get()] = &placed;
            pairs.emplace_back(c.get(), &placed);
        }
        for (Transform* k : src.transform_.children()) self(self, k->object(), &copy.transform_);
        return copy;
    };
    SceneObject& root = build(build, original, parent);
    for (auto& [src, dst] : pairs) src->type()->copyFields(*src, *dst, remap);
    return root;
}

// Null when the prototype has nothing to copy. The copy stays unborn, so the caller can still set
// it up before calling activate().
SceneObject* Scene::instantiateUnborn(const Prototype& tmpl, Transform* parent) {
    const SceneObject* proto = tmpl.prototype();
    return proto ? &cloneHierarchy(*proto, parent) : nullptr;
}

void Scene::instantiateUnbornInto(const Prototype& tmpl, SceneObject& target) {
    // The parent is null because the target already has its place; it would only be used for a
    // newly made root.
    if (const SceneObject* proto = tmpl.prototype()) cloneHierarchy(*proto, nullptr, &target);
}

// --- Deferred content ---

void Scene::deferContent(SceneObject& object, std::function<void(SceneObject&)> build) {
    // The flag is the quick test for waiting content; the builder itself waits in deferred_ under
    // the object's handle.
    object.contentDeferred_ = true;
    deferred_.emplace_back(Ref<SceneObject>(&object), std::move(build));
}

void Scene::buildDeferredContent(SceneObject& object) {
    if (!object.contentDeferred_) return;
    // Cleared before the builder runs, so a lookup from inside it does not start the same build
    // again.
    object.contentDeferred_ = false;
    auto it =
        std::find_if(deferred_.begin(), deferred_.end(), [&](const auto& e) { return e.first == &object; });
    if (it == deferred_.end()) return;
    // Taken out of the list before it is called: the builder may defer content of its own, which
    // can move the list's storage.
    std::function<void(SceneObject&)> build = std::move(it->second);
    deferred_.erase(it);
    // Nothing in it runs a hook while it is filled in; a live object's new parts go live after.
    const bool wasLive = object.live_;
    object.live_ = false;
    build(object);
    if (wasLive) activate(object);
}

SceneObject* Scene::instantiate(const Prototype& tmpl, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    SceneObject* root = instantiateUnborn(tmpl, parent);
    if (!root) return nullptr;
    // Placed before activate(), so created() and enabled() already see the final position.
    root->transform_.setPositionAndRotation(position, rotation);
    activate(*root);
    return root;
}

SceneObject& Scene::instantiate(const SceneObject& original, Transform* parent) {
    Vec3 pos = original.transform().position();
    Quat rot = original.transform().rotation();
    SceneObject& root = cloneHierarchy(original, parent);
    // The copied local values were relative to the original's parent. An original at local x 1
    // under an unrotated, unscaled parent at x 10 stands at 11, but its parentless copy would land
    // at 1 without this. Under a given parent the local values are kept as they are.
    if (!parent) root.transform_.setPositionAndRotation(pos, rot);
    activate(root);
    return root;
}

SceneObject& Scene::instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    SceneObject& root = cloneHierarchy(original, parent);
    root.transform_.setPositionAndRotation(position, rotation);
    activate(root);
    return root;
}

// --- Destruction ---

void Scene::destroy(SceneObject& object) {
    // Marking the whole subtree means a later destroy() of one of its children returns here
    // instead of queueing it separately. Nothing is freed until flushDestroyed(), so the object
    // stays usable for the rest of the running hook.
    if (object.pendingDestroy_ || object.scene_ != this) return;
    object.setPendingDestroyRecursive();
    destroyObjects_.emplace_back(&object);
}

void Scene::destroy(SceneObject& object, float seconds) {
    // A delay of zero or less joins the ordinary queue. A longer one needs the game's scheduler,
    // so in a scene without a game it does nothing.
    if (seconds <= 0)
        destroy(object);
    else if (game_)
        game_->scheduler().destroyLater(object, seconds);
}

void Scene::destroy(Component& component) {
    if (component.pendingDestroy_) return;
    component.pendingDestroy_ = true;
    destroyComponents_.emplace_back(&component);
}

// Runs every disabled() hook while the whole subtree still exists and is attached, so hooks can
// look at their parents and children. Only then is the root detached and each object freed, as the
// pointer that release() returns is dropped.
void Scene::destroyNow(SceneObject& object) {
    std::vector<SceneObject*> subtree;
    collectSubtree(object, subtree);
    for (SceneObject* o : subtree)
        if (o->live_ && o->activeInHierarchy_)
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.created_ && c.enabled_) {
                    leaveDispatch(c);
                    c.disabled();
                }
            }
    object.detachFromParent();
    for (SceneObject* o : subtree) release(*o);
}

// Hands over ownership in constant time by moving the last object into the gap: releasing slot 1
// of 5 moves the object from slot 4 there and updates its index. The order of objects_ is
// therefore not creation order.
std::unique_ptr<SceneObject> Scene::release(SceneObject& object) {
    size_t idx = object.sceneIndex_;
    std::unique_ptr<SceneObject> owned = std::move(objects_[idx]);
    if (idx + 1 != objects_.size()) {
        objects_[idx] = std::move(objects_.back());
        objects_[idx]->sceneIndex_ = idx;
    }
    objects_.pop_back();
    return owned;
}

void Scene::flushDestroyed() {
    // Hooks run here may destroy more; keep going until nothing is left.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        std::vector<Ref<Component>> comps;
        // Swapped out, so that destroy() calls made by the hooks below fill a fresh queue for the
        // next round instead of growing the one being walked.
        comps.swap(destroyComponents_);
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            SceneObject& o = *c->object_;
            // Only a component that was switched on is told; one on an inactive or unborn object
            // is removed without a disabled() call.
            if (o.live_ && o.activeInHierarchy_ && c->created_ && c->enabled_) {
                leaveDispatch(*c);
                c->disabled();
            }
            auto& list = o.components_;
            // Looked up after the hook, since disabled() may have changed the component list.
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        // An object freed with an ancestor earlier in this batch reads as empty and is skipped.
        std::vector<Ref<SceneObject>> objs;
        objs.swap(destroyObjects_);
        for (auto& r : objs)
            if (SceneObject* o = r.get()) destroyNow(*o);
    }
}

// --- Moving between scenes ---

std::vector<std::pair<std::unique_ptr<SceneObject>, std::vector<std::unique_ptr<SceneObject>>>>
Scene::takeSurvivors() {
    std::vector<std::pair<std::unique_ptr<SceneObject>, std::vector<std::unique_ptr<SceneObject>>>> out;
    // Only roots can survive, and those waiting for destruction stay behind. They are picked out
    // first so that none is detached while roots_ is being walked.
    std::vector<SceneObject*> survivors;
    for (SceneObject* r : roots_)
        if (r->survivesLoads_ && !r->pendingDestroy_) survivors.push_back(r);
    for (SceneObject* root : survivors) {
        std::vector<SceneObject*> subtree;
        collectSubtree(*root, subtree);
        root->detachFromParent();
        std::unique_ptr<SceneObject> ownedRoot;
        std::vector<std::unique_ptr<SceneObject>> rest;
        // Ownership moves without any disabled() call, so the components keep their state across
        // the load. The root is kept apart because adopt() must enter it among the new scene's
        // roots.
        for (SceneObject* o : subtree) {
            std::unique_ptr<SceneObject> owned = release(*o);
            if (o == root)
                ownedRoot = std::move(owned);
            else
                rest.push_back(std::move(owned));
        }
        out.emplace_back(std::move(ownedRoot), std::move(rest));
    }
    return out;
}

void Scene::adopt(std::unique_ptr<SceneObject> root, std::vector<std::unique_ptr<SceneObject>> subtree,
                  Scene& from) {
    // Every object is moved in before any component is registered, and movedToScene() comes last,
    // so that hook finds the whole hierarchy already belonging to this scene.
    std::vector<SceneObject*> moved;
    auto take = [&](std::unique_ptr<SceneObject> o) {
        o->scene_ = this;
        o->sceneIndex_ = objects_.size();
        moved.push_back(o.get());
        objects_.push_back(std::move(o));
    };
    SceneObject* r = root.get();
    take(std::move(root));
    for (auto& o : subtree) take(std::move(o));
    roots_.push_back(r);
    for (SceneObject* o : moved)
        for (auto& c : o->components_) {
            // New order numbers put the adopted components after those already here, in subtree
            // order.
            registerComponent(*c);
            if (c->created_ && c->isActiveAndEnabled()) joinDispatch(*c);
            // The flag refers to the queue of the scene left behind; if it stayed set,
            // queueStart() would return early and the component would never start here.
            c->queuedForStart_ = false;
            if (!c->started_ && c->isActiveAndEnabled()) queueStart(*c);
        }
    for (SceneObject* o : moved)
        for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->movedToScene(from);
}

}  // namespace engine
