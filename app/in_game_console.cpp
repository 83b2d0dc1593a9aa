/*
 * Turns SDL events into edits of one input line, steps through a history and a scroll offset, and
 * hands finished lines to the Console. Events enter through handle(), which attach() registers
 * with the pump; key presses go on to key(), while typed characters arrive as separate text events
 * and go to insert(). cursor_ is a byte offset into the UTF-8 line_ and must stay within it, on a
 * character boundary.
 */
#include "app/in_game_console.h"

#include <algorithm>

#include "app/console.h"
#include "engine/input/event_pump.h"

namespace app {
namespace {

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The scancode matches the key's position and the keysym its character in the current layout;
// either one is enough.
bool isToggle(const SDL_Keysym& k) {
    return k.scancode == SDL_SCANCODE_GRAVE || k.sym == SDLK_BACKQUOTE;
}

}  // namespace

InGameConsole::InGameConsole(Console& console) : console_(console) {}

InGameConsole::~InGameConsole() {
    // The handler captures this, so it has to leave the pump first; an attached pump must outlive
    // this object.
    if (pump_) pump_->removeHandler(handlerId_);
}

void InGameConsole::attach(engine::EventPump& pump) {
    if (pump_) pump_->removeHandler(handlerId_);
    pump_ = &pump;
    handlerId_ =
        pump.addHandler(engine::EventPump::kConsole, [this](const SDL_Event& e) { return handle(e); });
}

void InGameConsole::setOpen(bool open) {
    if (open_ == open) return;
    open_ = open;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (open)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    if (openChanged_) openChanged_(open);
}

bool InGameConsole::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            if (isToggle(event.key.keysym)) {
                // Repeats are swallowed without toggling, or holding the key would flip the
                // console open and shut.
                if (!event.key.repeat) {
                    setOpen(!open_);
                    dropBackquoteText_ = true;
                }
                return true;
            }
            if (!open_) return false;
            // If the backquote press brought no text event, the flag would otherwise swallow a
            // backquote typed later.
            dropBackquoteText_ = false;
            return key(event.key);
        case SDL_KEYUP:
            // Releases go through, so a key held when the console opened does not stay down.
            return false;
        case SDL_TEXTINPUT:
            if (dropBackquoteText_ && std::string_view(event.text.text) == "`") {
                dropBackquoteText_ = false;
                return true;
            }
            if (!open_) return false;
            insert(event.text.text);
            return true;
        case SDL_TEXTEDITING:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return open_;
        case SDL_MOUSEWHEEL:
            if (!open_) return false;
            scroll(event.wheel.y * 3L);
            return true;
        default:
            return false;
    }
}

bool InGameConsole::key(const SDL_KeyboardEvent& key) {
    switch (key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            submit();
            break;
        case SDLK_ESCAPE:
            setOpen(false);
            break;
        case SDLK_BACKSPACE:
            if (cursor_ > 0) {
                // Walks back to the character's first byte: with "aé" (61 C3 A9) and the cursor at
                // 3, from goes 2, then 1, and two bytes are erased.
                size_t from = cursor_ - 1;
                while (from > 0 && isContinuation(line_[from])) --from;
                line_.erase(from, cursor_ - from);
                cursor_ = from;
            }
            break;
        case SDLK_DELETE:
            if (cursor_ < line_.size()) {
                size_t to = cursor_ + 1;
                while (to < line_.size() && isContinuation(line_[to])) ++to;
                line_.erase(cursor_, to - cursor_);
            }
            break;
        case SDLK_LEFT:
            while (cursor_ > 0 && isContinuation(line_[--cursor_])) {
            }
            break;
        case SDLK_RIGHT:
            if (cursor_ < line_.size())
                while (++cursor_ < line_.size() && isContinuation(line_[cursor_])) {
                }
            break;
        case SDLK_HOME:
            cursor_ = 0;
            break;
        case SDLK_END:
            cursor_ = line_.size();
            break;
        case SDLK_UP:
            recall(-1);
            break;
        case SDLK_DOWN:
            recall(1);
            break;
        case SDLK_PAGEUP:
            scroll(kPageLines);
            break;
        case SDLK_PAGEDOWN:
            scroll(-kPageLines);
            break;
        default:
            break;
    }
    return true;
}

void InGameConsole::insert(const char* text) {
    std::string_view t(text);
    line_.insert(cursor_, t);
    cursor_ += t.size();
}

void InGameConsole::submit() {
    // The input state is reset before the command runs, so a command that reaches back into this
    // object finds an empty line. A blank line stops after the reset and enters neither the
    // history nor the console.
    std::string line = std::move(line_);
    line_.clear();
    cursor_ = 0;
    draft_.clear();
    scroll_ = 0;
    if (line.find_first_not_of(" \t") == std::string::npos) return;
    if (history_.empty() || history_.back() != line) history_.push_back(line);
    historyPos_ = history_.size();
    console_.print("> " + line);
    console_.submit(line);
}

void InGameConsole::recall(int step) {
    if (history_.empty()) return;
    // Keeps the unfinished line before stepping away. With history a, b and "x" typed, up shows b
    // and down brings x back; edits to a recalled entry never change the history.
    if (historyPos_ == history_.size()) draft_ = line_;
    if (step < 0 && historyPos_ > 0)
        --historyPos_;
    else if (step > 0 && historyPos_ < history_.size())
        ++historyPos_;
    line_ = historyPos_ == history_.size() ? draft_ : history_[historyPos_];
    cursor_ = line_.size();
}

void InGameConsole::scroll(long lines) {
    // Stops one short of the line count so the oldest line stays in view; with no output the limit
    // is 0, not -1.
    long most = std::max(0L, static_cast<long>(console_.output().size()) - 1);
    scroll_ = static_cast<size_t>(std::clamp(static_cast<long>(scroll_) + lines, 0L, most));
}

}  // namespace app
