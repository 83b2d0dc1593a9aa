#pragma once
// The player's settings that change how the game plays, as a recording keeps them: each by the
// key the preference store saves it under. A replay puts them back (in a scratch copy of the
// store, see PreferenceStore::beginScratch) before its level starts.

#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace game {

using PlaySettings = std::vector<std::pair<std::string, engine::PreferenceStore::Entry>>;

// Those of the settings the store holds.
PlaySettings readPlaySettings(const engine::PreferenceStore& prefs);
// Writes them back; only keys of the settings that change play, whatever else a file names.
void writePlaySettings(engine::PreferenceStore& prefs, const PlaySettings& settings);
bool isPlaySetting(const std::string& key);

}  // namespace game
