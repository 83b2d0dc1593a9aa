#pragma once
// Routines: C++20 coroutines that run a step, wait, and run the next step. They are started on a
// component (Component::startRoutine) and end with it, or when its object is switched off.
//
//   Routine LevelSelection::loadedScreen() {
//       co_await nextFrame();
//       co_await waitSeconds(0.2f);   // game time: stretched by slow motion, held at scale 0
//       co_await waitRealSeconds(1);  // wall-clock time
//   }

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class Clock;

class Routine {
  public:
    enum class Wait { None, NextFrame, GameTime, RealTime };

    struct promise_type {
        const Clock* clock = nullptr;
        Wait wait = Wait::None;
        double until = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, nullptr); }

  private:
    Handle handle_;
};

namespace detail {
struct RoutineWait {
    Routine::Wait kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::RoutineWait nextFrame() {
    return {Routine::Wait::NextFrame, 0};
}
inline detail::RoutineWait waitSeconds(double seconds) {
    return {Routine::Wait::GameTime, seconds};
}
inline detail::RoutineWait waitRealSeconds(double seconds) {
    return {Routine::Wait::RealTime, seconds};
}

}  // namespace engine
