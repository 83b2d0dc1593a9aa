/*
 * Passes SDL events one by one through handlers sorted by priority until one consumes the event.
 * Polled and injected events share the path through inject().
 */
#include "engine/input/event_pump.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

int EventPump::addHandler(int priority, Handler handler) {
    int id = nextId_++;
    // Inserts ahead of the first lower priority, so equal priorities keep the order they were
    // added in.
    auto at = std::find_if(handlers_.begin(), handlers_.end(),
                           [&](const Entry& e) { return e.priority < priority; });
    handlers_.insert(at, Entry{id, priority, std::move(handler)});
    return id;
}

void EventPump::removeHandler(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void EventPump::inject(const SDL_Event& event) {
    // A handler may add or remove handlers; walk a copy.
    std::vector<Entry> snapshot = handlers_;
    // A handler removed during delivery may still get this event; an added one starts with the
    // next.
    for (const Entry& e : snapshot)
        if (e.handler(event)) return;
}

void EventPump::beginFrame(Game&) {
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) inject(event);
}

}  // namespace engine
