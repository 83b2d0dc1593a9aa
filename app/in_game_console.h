#pragma once
// The console over the game: the backquote key opens and closes it; while open it owns the
// keyboard and mouse (an input line with a cursor, history on up/down, output scrolled with
// PageUp/PageDown and the wheel, Escape closes). While closed it lets every event through except
// the backquote key itself.
//
// This class is the whole behaviour; drawing is a thin layer that reads isOpen(), inputLine(),
// cursor(), scrollOffset() and the console's output().

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class EventPump;
}

namespace app {

class Console;

class InGameConsole {
  public:
    static constexpr int kPageLines = 10;

    explicit InGameConsole(Console& console);
    ~InGameConsole();
    InGameConsole(const InGameConsole&) = delete;
    InGameConsole& operator=(const InGameConsole&) = delete;

    // Takes events from the pump at the console's priority until destroyed.
    void attach(engine::EventPump& pump);
    // True when the event was the console's and the game must not see it.
    bool handle(const SDL_Event& event);

    bool isOpen() const { return open_; }
    void setOpen(bool open);
    // Told each time the console opens or closes (the game lets the mouse go meanwhile).
    void onOpenChanged(std::function<void(bool open)> listener) { openChanged_ = std::move(listener); }
    const std::string& inputLine() const { return line_; }
    // Byte offset of the cursor in inputLine().
    size_t cursor() const { return cursor_; }
    // Lines scrolled back from the newest output line.
    size_t scrollOffset() const { return scroll_; }
    const std::vector<std::string>& history() const { return history_; }

  private:
    bool key(const SDL_KeyboardEvent& key);
    void insert(const char* text);
    void submit();
    void recall(int step);
    void scroll(long lines);

    Console& console_;
    engine::EventPump* pump_ = nullptr;
    int handlerId_ = 0;
    bool open_ = false;
    // The text event that follows the backquote key press is not typed into the line.
    bool dropBackquoteText_ = false;
    std::string line_;
    size_t cursor_ = 0;
    std::vector<std::string> history_;
    size_t historyPos_ = 0;  // == history_.size(): the line being written
    std::string draft_;
    size_t scroll_ = 0;
    std::function<void(bool)> openChanged_;
};

}  // namespace app
