/*
 * Runs delayed work against the clock. Delayed calls and destructions share one queue ordered by
 * due time, while routines sit in a separate list that is polled. Both hold their objects through
 * Ref and check it before use. Each runDue() works through the due queue entries first and then
 * resumes the routines that are ready.
 */
#include "engine/core/scheduler.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

void detail::RoutineWait::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = kind;
    // A wait becomes an absolute deadline on its own clock: 2 seconds begun at play time 10 end at
    // 12. Without a clock the bare duration is kept.
    if (!p.clock)
        p.until = seconds;
    else if (kind == Routine::Wait::GameTime)
        p.until = p.clock->playTime() + seconds;
    else if (kind == Routine::Wait::RealTime)
        p.until = p.clock->realTime() + seconds;
}

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::clear() {
    calls_ = {};
    // A suspended routine is freed only by destroying its handle, so dropping the list entry alone
    // would leak it.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
}

void Scheduler::push(double seconds, Action action, Object& target, std::string method) {
    // A NaN time would sort nowhere and hold up every call queued behind it.
    if (std::isnan(seconds)) {
        Log::warn("delayed call: a delay that is not a number counts as none");
        seconds = 0;
    }
    // The sequence number breaks ties, so entries due at the same moment run in the order they
    // were queued.
    calls_.push(
        Entry{clock_.playTime() + seconds, nextSeq_++, action, Ref<Object>(&target), std::move(method)});
}

bool Scheduler::callLater(Component& target, std::string_view method, float seconds) {
    const ComponentType* type = target.type();
    // The name is checked here so that a wrong one is reported to the caller at once and not when
    // the call comes due.
    if (!type || !type->hasMethod(method, 0)) {
        Log::error("delayed call: " + (type ? type->name() : std::string("an unregistered component")) +
                   " has no method " + std::string(method) + "()");
        return false;
    }
    push(seconds, Action::Call, target, std::string(method));
    return true;
}

void Scheduler::destroyLater(SceneObject& object, float seconds) {
    push(seconds, Action::DestroyObject, object);
}

void Scheduler::destroyLater(Component& component, float seconds) {
    push(seconds, Action::DestroyComponent, component);
}

void Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    // Has to be set before the first resume, because the routine's first wait reads the clock to
    // work out its deadline.
    h.promise().clock = &clock_;
    h.resume();
    // A routine that ends without waiting never enters the list.
    if (h.done()) {
        h.destroy();
        return;
    }
    routines_.push_back({Ref<Component>(&owner), h});
}

bool Scheduler::ready(const Routine::promise_type& p) const {
    switch (p.wait) {
        case Routine::Wait::GameTime:
            return clock_.playTime() >= p.until;
        case Routine::Wait::RealTime:
            return clock_.realTime() >= p.until;
        // Other kinds of wait have no deadline and are over at the next runDue().
        default:
            return true;
    }
}

void Scheduler::runDue() {
    // Entries queued by the calls below get this number or a higher one. They are set aside and
    // put back after the loop; otherwise a call that queues itself again with no delay would keep
    // the loop running forever.
    const std::uint64_t cutoff = nextSeq_;
    const double now = clock_.playTime();
    std::vector<Entry> later;
    while (!calls_.empty() && calls_.top().due <= now) {
        Entry e = calls_.top();
        calls_.pop();
        if (e.seq >= cutoff) {
            later.push_back(e);
            continue;
        }
        Object* target = e.target.get();
        if (!target) continue;
        switch (e.action) {
            case Action::Call: {
                // The action tells the target's real type, because callLater() and the two
                // destroyLater() forms each queue their own.
                auto* c = static_cast<Component*>(target);
                std::string error;
                if (!c->type()->call(*c, e.method, error)) Log::error("delayed call: " + error);
                break;
            }
            case Action::DestroyObject: {
                auto* o = static_cast<SceneObject*>(target);
                if (o->scene()) o->scene()->destroy(*o);
                break;
            }
            case Action::DestroyComponent: {
                auto* c = static_cast<Component*>(target);
                if (c->scene()) c->scene()->destroy(*c);
                break;
            }
        }
    }
    for (const Entry& e : later) calls_.push(e);

    // Routines started while this loop runs are past index n and wait for the next frame.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RunningRoutine& r = routines_[i];
        Component* owner = r.owner.get();
        // An inactive owner ends its routines for good; they do not pick up again when it is
        // reactivated.
        if (!owner || !owner->object().activeInHierarchy()) {
            r.handle.destroy();
            // A null handle marks the slot as finished. Erasing waits until after the loop so that
            // the indices stay valid.
            r.handle = nullptr;
            continue;
        }
        if (!ready(r.handle.promise())) continue;
        // Copied out because resuming may start another routine, which can grow the vector and
        // leave r dangling.
        Routine::Handle h = r.handle;
        h.resume();
        if (h.done()) {
            h.destroy();
            routines_[i].handle = nullptr;  // the vector may have grown: index again
        }
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

}  // namespace engine
