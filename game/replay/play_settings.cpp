/*
 * Moves the settings that change play between the preference store and a recording. One key list
 * serves both directions, so a key listed there is both read out and allowed back in.
 */
#include "game/replay/play_settings.h"

#include <array>

namespace game {

namespace {

// The saved keys of the settings that change play.
constexpr std::array<const char*, 0> kKeys = {};

}  // namespace

PlaySettings readPlaySettings(const engine::PreferenceStore& prefs) {
    PlaySettings out;
    for (const char* key : kKeys)
        if (auto v = prefs.get(key)) out.emplace_back(key, *v);
    return out;
}

bool isPlaySetting(const std::string& key) {
    for (const char* k : kKeys)
        if (key == k) return true;
    return false;
}

void writePlaySettings(engine::PreferenceStore& prefs, const PlaySettings& settings) {
    for (const auto& [key, value] : settings) {
        // Drops a key outside the list, which would otherwise overwrite a preference unrelated to
        // play.
        if (!isPlaySetting(key)) continue;
        if (const int* i = std::get_if<int>(&value))
            prefs.setInt(key, *i);
        else
            prefs.setFloat(key, std::get<float>(value));
    }
}

}  // namespace game
