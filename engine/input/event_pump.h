#pragma once
// The one place SDL's event queue is drained. Window, UI, console and input each register a
// handler; handlers of higher priority see an event first and may consume it (a click on an
// on-screen button must not also fire the rifle). Headless runs never initialise SDL, so the
// pump polls nothing and only injected events flow.

#include <functional>
#include <vector>

#include "engine/core/subsystem.h"

union SDL_Event;

namespace engine {

class EventPump : public Subsystem {
  public:
    // Returns true when the event is consumed and lower handlers must not see it.
    using Handler = std::function<bool(const SDL_Event&)>;

    // Well-known priorities.
    static constexpr int kWindow = 300;
    // Rebinding takes the next key or button pressed before anything else sees it.
    static constexpr int kControlCapture = 250;
    static constexpr int kConsole = 200;
    // A captured mouse is look input only: it goes past the UI straight to the input.
    static constexpr int kMouseCapture = 150;
    static constexpr int kUi = 100;
    static constexpr int kInput = 0;

    int addHandler(int priority, Handler handler);
    void removeHandler(int id);
    // Delivers one event as if SDL had reported it (tests, scripted input).
    void inject(const SDL_Event& event);

    void beginFrame(Game&) override;

  private:
    struct Entry {
        int id;
        int priority;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace engine
