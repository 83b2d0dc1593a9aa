/*
 * Translates between keys, their names and their scancodes, all from one table expanded out of the
 * key list. Going from a key to its row is plain indexing, a name is found by scanning the rows,
 * and a scancode goes through a reverse array.
 */
#include "engine/input/key.h"

#include <SDL.h>

#include <strings.h>
#include <array>
#include <string>

namespace engine {
namespace {

struct KeyInfo {
    Key key;
    const char* name;
    SDL_Scancode scancode;
};

constexpr KeyInfo kKeys[] = {
#define SNIPER_KEY_INFO(id, name, scancode) {Key::id, name, SDL_SCANCODE_##scancode},
    SNIPER_KEY_LIST(SNIPER_KEY_INFO)
#undef SNIPER_KEY_INFO
};
// The enum and this table expand the same list in the same order, so row i describes the key
// numbered i.
static_assert(std::size(kKeys) == static_cast<size_t>(kKeyCount));

// Built once, on the first call; scancodes without a row keep Key::None.
const std::array<Key, SDL_NUM_SCANCODES>& byScancode() {
    static const auto table = [] {
        std::array<Key, SDL_NUM_SCANCODES> t;
        t.fill(Key::None);
        for (const KeyInfo& k : kKeys) t[k.scancode] = k.key;
        return t;
    }();
    return table;
}

}  // namespace

Key keyByName(std::string_view name) {
    // Lengths are compared first, or "page" would match the start of "PageUp".
    for (const KeyInfo& k : kKeys)
        if (name.size() == std::char_traits<char>::length(k.name) &&
            strncasecmp(name.data(), k.name, name.size()) == 0)
            return k.key;
    return Key::None;
}

const char* keyName(Key key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kKeys[i].name : "";
}

int scancodeOf(Key key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kKeys[i].scancode : SDL_SCANCODE_UNKNOWN;
}

Key keyFromScancode(int scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return Key::None;
    return byScancode()[static_cast<size_t>(scancode)];
}

}  // namespace engine
