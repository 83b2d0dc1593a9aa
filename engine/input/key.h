#pragma once
// Keyboard keys by their place on the keyboard (a US layout names them), so WASD stays under
// the left hand on every layout. Names are the ones the console and the bindings use.

#include <string_view>

namespace engine {

// K_(identifier, name, SDL scancode suffix)
#define SNIPER_KEY_LIST(K_)                                                                                  \
    K_(A, "A", A)                                                                                            \
    K_(B, "B", B)                                                                                            \
    K_(C, "C", C) K_(D, "D", D) K_(E, "E", E) K_(F, "F", F) K_(G, "G", G) K_(H, "H", H) K_(I, "I", I) K_(    \
        J, "J", J) K_(K, "K", K) K_(L, "L", L) K_(M, "M", M) K_(N, "N", N) K_(O, "O", O) K_(P, "P", P)       \
        K_(Q, "Q", Q) K_(R, "R", R) K_(S, "S", S) K_(T, "T", T) K_(U, "U", U) K_(V, "V", V) K_(W, "W", W)    \
            K_(X, "X", X) K_(Y, "Y", Y) K_(Z, "Z", Z) K_(Num0, "0", 0) K_(Num1, "1", 1) K_(Num2, "2", 2)     \
                K_(Num3, "3", 3) K_(Num4, "4", 4) K_(Num5, "5", 5) K_(Num6, "6", 6) K_(Num7, "7", 7) K_(     \
                    Num8, "8", 8) K_(Num9, "9", 9) K_(F1, "F1", F1) K_(F2, "F2", F2) K_(F3, "F3", F3)        \
                    K_(F4, "F4", F4) K_(F5, "F5", F5) K_(F6, "F6", F6) K_(F7, "F7", F7) K_(F8, "F8", F8) K_( \
                        F9, "F9", F9) K_(F10, "F10", F10) K_(F11, "F11", F11) K_(F12, "F12", F12)            \
                        K_(Space, "Space", SPACE) K_(Return, "Return", RETURN) K_(Escape, "Escape", ESCAPE)  \
                            K_(Backquote, "Backquote", GRAVE) K_(Tab, "Tab", TAB)                            \
                                K_(Backspace, "Backspace", BACKSPACE) K_(Delete, "Delete", DELETE)           \
                                    K_(Insert, "Insert", INSERT) K_(Home, "Home", HOME) K_(End, "End", END)  \
                                        K_(PageUp, "PageUp", PAGEUP) K_(PageDown, "PageDown", PAGEDOWN) K_(  \
                                            Up, "Up", UP) K_(Down, "Down", DOWN) K_(Left, "Left", LEFT)      \
                                            K_(Right, "Right", RIGHT) K_(LeftShift, "LeftShift", LSHIFT) K_( \
                                                RightShift, "RightShift",                                    \
                                                RSHIFT) K_(LeftControl, "LeftControl", LCTRL)                \
                                                K_(RightControl, "RightControl", RCTRL) K_(                  \
                                                    LeftAlt, "LeftAlt", LALT) K_(RightAlt, "RightAlt", RALT) \
                                                    K_(CapsLock, "CapsLock", CAPSLOCK) K_(                   \
                                                        Minus, "Minus", MINUS) K_(Equals, "Equals", EQUALS)  \
                                                        K_(LeftBracket, "LeftBracket", LEFTBRACKET)          \
                                                            K_(RightBracket, "RightBracket", RIGHTBRACKET)   \
                                                                K_(Backslash, "Backslash", BACKSLASH)        \
                                                                    K_(Semicolon, "Semicolon", SEMICOLON)    \
                                                                        K_(Quote, "Quote", APOSTROPHE)       \
                                                                            K_(Comma, "Comma", COMMA) K_(    \
                                                                                Period, "Period", PERIOD)    \
                                                                                K_(Slash, "Slash", SLASH)

enum class Key : int {
#define SNIPER_KEY_ENUM(id, name, scancode) id,
    SNIPER_KEY_LIST(SNIPER_KEY_ENUM)
#undef SNIPER_KEY_ENUM
        Count,
    None = -1
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "LeftShift", "F", "0", "Up", ... in any letter case; Key::None when there is no such key.
Key keyByName(std::string_view name);
// The name of a key ("" for Key::None).
const char* keyName(Key key);
// The key at an SDL scancode, or Key::None for keys the game does not know.
Key keyFromScancode(int scancode);
// The SDL scancode of a key (0, unknown, for Key::None).
int scancodeOf(Key key);

}  // namespace engine
