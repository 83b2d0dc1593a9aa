#pragma once
// Delayed calls by method name, delayed destruction and routines. Delayed calls and destruction
// run in game time (play time), so slow motion stretches them and a time scale of 0 holds them;
// a call whose component has been destroyed is dropped.

#include <cstdint>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Clock;
class Component;
class SceneObject;

class Scheduler {
  public:
    explicit Scheduler(Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls the registered method `method` (the form without arguments) of `target` after
    // `seconds` of game time. False, with a log line, when the type has no such method.
    bool callLater(Component& target, std::string_view method, float seconds);
    void destroyLater(SceneObject& object, float seconds);
    void destroyLater(Component& component, float seconds);
    // Runs the routine up to its first wait, then resumes it from runDue().
    void start(Component& owner, Routine routine);

    // Runs the calls that have come due and resumes the routines whose wait is over. Work
    // scheduled while this runs waits for the next frame.
    void runDue();
    size_t pendingCalls() const { return calls_.size(); }
    size_t runningRoutines() const { return routines_.size(); }
    void clear();

  private:
    enum class Action { Call, DestroyObject, DestroyComponent };
    struct Entry {
        double due;
        std::uint64_t seq;
        Action action;
        Ref<Object> target;
        std::string method;
        bool operator>(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    struct RunningRoutine {
        Ref<Component> owner;
        Routine::Handle handle;
    };
    void push(double seconds, Action action, Object& target, std::string method = {});
    bool ready(const Routine::promise_type& p) const;

    Clock& clock_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> calls_;
    std::uint64_t nextSeq_ = 0;
    std::vector<RunningRoutine> routines_;
};

}  // namespace engine
