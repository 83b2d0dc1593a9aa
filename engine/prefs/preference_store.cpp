/*
 * Keeps integer and float settings in a map and mirrors them to a JSON file with an "int" and a
 * "float" section. Construction loads the file, getters and setters work on the map alone, and
 * save() writes it back when unsaved_ says the two may differ. A scratch period parks the real map
 * in scratch_; until endScratch() restores it with its unsaved flag, save() reports success
 * without writing.
 */
#include "engine/prefs/preference_store.h"

#include <cmath>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/assets/game_file.h"
#include "engine/assets/json_file.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// A value as the file has it, cut short: a log line names it, it need not repeat a megabyte.
std::string shortText(const nlohmann::json& v) {
    std::string text = v.dump();
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}
}  // namespace

// load() relies on unsaved_ still being true from its initializer: when the file is missing or
// gets moved aside it returns early, so the first save() outside scratch writes a file even with
// no keys.
PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

int PreferenceStore::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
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
    // try_emplace leaves an existing value alone, so the old one can still be compared. The
    // comparison includes the kind: int 1 over float 1.0 counts as a change, int 5 over int 5 does
    // not.
    auto [it, added] = values_.try_emplace(key, value);
    unsaved_ = unsaved_ || added || it->second != Entry(value);
    it->second = value;
}
void PreferenceStore::setFloat(const std::string& key, float value) {
    // The file has no way to hold these, and a file that cannot be read back loses every key.
    if (!std::isfinite(value)) {
        Log::warn("preferences: \"" + key + "\" cannot hold " + std::to_string(value) +
                  "; it keeps its value");
        return;
    }
    auto [it, added] = values_.try_emplace(key, value);
    unsaved_ = unsaved_ || added || it->second != Entry(value);
    it->second = value;
}
void PreferenceStore::remove(const std::string& key) {
    // erase() stands first because || would skip it when unsaved_ is already true.
    unsaved_ = values_.erase(key) > 0 || unsaved_;
}

void PreferenceStore::load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::string text, error;
    if (!readGameFile(file_, kSmallFileLimit, text, error)) {
        moveAside(error);
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        moveAside("it is not a JSON object");
        return;
    }
    // One value out of range (a balance of 1e300, "abc") costs that key alone, never the others.
    std::map<std::string, Entry> read;
    bool leftOut = false;
    for (auto& [section, entries] : doc.items()) {
        const bool ints = section == "int";
        if ((!ints && section != "float") || !entries.is_object()) {
            Log::warn("preferences " + file_.string() + ": \"" + section +
                      "\" is not a section of integers or floats; its entries are left out");
            leftOut = true;
            continue;
        }
        // Sections come in name order, "float" before "int", so a key with a usable value in both
        // ends up as the integer.
        for (auto& [key, v] : entries.items()) {
            int i;
            float f;
            if (ints && jsonInt(v, i))
                read[key] = i;
            else if (!ints && jsonFloat(v, f))
                read[key] = f;
            else {
                Log::warn("preferences " + file_.string() + ": \"" + key + "\" holds " + shortText(v) +
                          ", not " + (ints ? "an integer" : "a number") +
                          "; it starts again from its default");
                leftOut = true;
            }
        }
    }
    values_ = std::move(read);
    // What was left out goes from the file at the next save.
    unsaved_ = leftOut;
}

void PreferenceStore::moveAside(const std::string& why) {
    values_.clear();
    std::filesystem::path aside = file_;
    // += extends the file name itself, where / would add a path component; the seconds keep copies
    // set aside at different times apart.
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

void PreferenceStore::beginScratch() {
    if (scratch_) return;
    // This has to come before scratch_ is filled, since save() writes nothing from then on. If the
    // write fails, unsaved_ stays true and is carried over in scratchUnsaved_.
    save();
    scratch_ = values_;
    scratchUnsaved_ = unsaved_;
}

void PreferenceStore::endScratch() {
    if (!scratch_) return;
    values_ = std::move(*scratch_);
    // A moved-from optional still counts as set; without the reset inScratch() would stay true and
    // save() would keep skipping the file.
    scratch_.reset();
    unsaved_ = scratchUnsaved_;
}

bool PreferenceStore::save() {
    if (scratch_ || !unsaved_) return true;
    nlohmann::json doc = {{"int", nlohmann::json::object()}, {"float", nlohmann::json::object()}};
    for (const auto& [key, v] : values_) {
        if (const int* i = std::get_if<int>(&v))
            doc["int"][key] = *i;
        else
            doc["float"][key] = std::get<float>(v);
    }
    std::string error;
    if (!writeFileAtomically(file_, doc.dump(2) + "\n", error)) {
        Log::error("cannot save preferences to " + error);
        return false;
    }
    // Reached after a successful write only, so a failed save is tried again by the next call.
    unsaved_ = false;
    return true;
}

}  // namespace engine
