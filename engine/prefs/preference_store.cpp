/*
 * Holds typed values in a map and moves them between memory and a JSON file that has one section
 * for integers and one for floats. The file is read once, on construction; after that the getters
 * and setters touch only the map, and changes reach the disk when save is called. Reading is all
 * or nothing: the first problem found empties the map and renames the file, so a store is always
 * usable after construction.
 */
#include "engine/prefs/preference_store.h"

#include <cmath>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/assets/game_file.h"
#include "engine/assets/json_file.h"
#include "engine/core/log.h"

namespace engine {

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

int PreferenceStore::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // The stored type has to match exactly and nothing is converted: a key set as the float 2.0
    // gives the fallback here, and getFloat does the same for an integer.
    const int* i = std::get_if<int>(&it->second);
    return i ? *i : fallback;
}

float PreferenceStore::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const float* f = std::get_if<float>(&it->second);
    return f ? *f : fallback;
}

std::optional<PreferenceStore::Entry> PreferenceStore::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void PreferenceStore::setInt(const std::string& key, int value) {
    // Assignment replaces the type along with the value, so a key that held a float becomes an
    // integer.
    values_[key] = value;
}
void PreferenceStore::setFloat(const std::string& key, float value) {
    // The file has no way to hold these, and a file that cannot be read back loses every key.
    if (!std::isfinite(value)) {
        Log::warn("preferences: \"" + key + "\" cannot hold " + std::to_string(value) +
                  "; it keeps its value");
        return;
    }
    values_[key] = value;
}
void PreferenceStore::remove(const std::string& key) {
    values_.erase(key);
}

void PreferenceStore::load() {
    std::error_code ec;
    // A missing file is a normal first start: the store stays empty and nothing is logged.
    if (!std::filesystem::exists(file_, ec)) return;
    std::string text, error;
    if (!readGameFile(file_, kSmallFileLimit, text, error)) {
        moveAside(error);
        return;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested below.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        moveAside("it is not a JSON object");
        return;
    }
    // Filled aside and moved into values_ only after the last entry has passed, so a failure
    // halfway leaves no partial set behind.
    std::map<std::string, Entry> read;
    for (auto& [section, entries] : doc.items()) {
        if ((section != "int" && section != "float") || !entries.is_object()) {
            moveAside("unexpected entry \"" + section + "\"");
            return;
        }
        for (auto& [key, v] : entries.items()) {
            if (section == "int") {
                int i;
                if (!jsonInt(v, i)) {
                    moveAside("\"" + key + "\" is not an integer");
                    return;
                }
                // A key present in both sections ends up an integer: nlohmann::json walks object
                // keys in sorted order, so "float" is read before "int" and overwritten.
                read[key] = i;
            } else {
                float f;
                if (!jsonFloat(v, f)) {
                    moveAside("\"" + key + "\" is not a number");
                    return;
                }
                read[key] = f;
            }
        }
    }
    values_ = std::move(read);
}

void PreferenceStore::moveAside(const std::string& why) {
    values_.clear();
    std::filesystem::path aside = file_;
    // This appends to the file name itself, with no separator, so the renamed file stays in the
    // same directory. Once renamed, it is out of the way of the next save.
    aside += ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec)
        Log::error("preferences " + file_.string() + " are unreadable (" + why +
                   ") and could not be moved aside: " + ec.message() + "; starting from defaults");
    else
        Log::error("preferences " + file_.string() + " are unreadable (" + why + "); moved to " +
                   aside.string() + ", starting from defaults");
}

bool PreferenceStore::save() {
    // Both sections are written even when empty. The section, not the way a number is spelled,
    // tells load which type to restore.
    nlohmann::json doc = {{"int", nlohmann::json::object()}, {"float", nlohmann::json::object()}};
    for (const auto& [key, v] : values_) {
        if (const int* i = std::get_if<int>(&v))
            doc["int"][key] = *i;
        else
            doc["float"][key] = std::get<float>(v);
    }
    std::string error;
    // On failure the map is left as it is, so a later save can try again with the same values.
    if (!writeFileAtomically(file_, doc.dump(2) + "\n", error)) {
        Log::error("cannot save preferences to " + error);
        return false;
    }
    return true;
}

}  // namespace engine
