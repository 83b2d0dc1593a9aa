#pragma once
// assets/settings.json: layer names, input bindings, links and other deployment values. Each
// engine module reads its own section; problems are reported with the file and JSON path.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Settings {
  public:
    // Reads the file (assets/settings.json unless given). False, with a logged reason, when it
    // cannot be read; the settings are then empty and every module uses its defaults (the game
    // itself does not start).
    static bool load();
    static bool load(const std::filesystem::path& file);
    // For tests and tools.
    static void loadText(const std::string& label, const std::string& text);

    static const nlohmann::json& root();
    // The value at a dotted path ("links.packageName"), or null.
    static const nlohmann::json* find(std::string_view path);
    static std::string string(std::string_view path, const std::string& fallback);
    // Logs "FILE: PATH: WHAT" as an error.
    static void report(std::string_view path, const std::string& what);
    static const std::string& label();
};

}  // namespace engine
