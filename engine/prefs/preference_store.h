#pragma once
// The persistent key-value store: integers and floats by key, kept in one JSON file. Saving
// writes a temporary file, flushes it to disk and renames it over the old one, so the file on
// disk is always either the last saved state or the one before it.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class PreferenceStore {
  public:
    using Entry = std::variant<int, float>;

    // Reads the file. One that cannot be read, or is not a JSON object, is moved aside and the
    // store starts empty; a value that does not fit its kind is left out alone, with a log line
    // naming its key, and every other key is kept.
    explicit PreferenceStore(std::filesystem::path file);

    bool has(const std::string& key) const { return values_.contains(key); }
    // An integer key; `fallback` when missing or a float.
    int getInt(const std::string& key, int fallback = 0) const;
    // A float key; `fallback` when missing or an integer.
    float getFloat(const std::string& key, float fallback = 0) const;
    std::optional<Entry> get(const std::string& key) const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void remove(const std::string& key);

    // Writes the store to disk, unless it holds just what the file holds (nothing changed since it
    // was read or last written: a quit with nothing new costs no write). Once it has returned true
    // the values survive a crash.
    bool save();

    // A scratch copy: what is set from now on stays in memory and saving writes nothing, until
    // endScratch() puts the values back as they were (saved first, so a quit or a kill meanwhile
    // loses nothing). A replay plays a level this way, so its end pays no coins a second time.
    void beginScratch();
    void endScratch();
    bool inScratch() const { return scratch_.has_value(); }
    const std::filesystem::path& file() const { return file_; }
    size_t size() const { return values_.size(); }

  private:
    void load();
    void moveAside(const std::string& why);

    std::filesystem::path file_;
    std::map<std::string, Entry> values_;
    // The file does not hold what the store does (or there is no file yet).
    bool unsaved_ = true;
    std::optional<std::map<std::string, Entry>> scratch_;  // the real values while in scratch
    bool scratchUnsaved_ = false;                          // and whether the file held them
};

}  // namespace engine
