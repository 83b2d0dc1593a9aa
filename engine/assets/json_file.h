#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/registry/value.h"

namespace engine {

// Reads and parses a JSON file. On failure `error` says why, with the line and column of a
// syntax error ("line 3, column 7: ...").
bool readJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
bool parseJsonText(const std::string& text, nlohmann::json& out, std::string& error);
// Replaces `file` with `text` so that a reader, or the next start after a crash, sees either the
// old file or the new one whole: a temporary file beside it, flushed to disk, renamed over it.
// On failure `error` says why and the old file is untouched.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);

// A JSON number that fits an int, or a float (finite, in range); false for anything else.
bool jsonInt(const nlohmann::json& j, int& out);
bool jsonFloat(const nlohmann::json& j, float& out);
// A list of minN to maxN such floats into `out`.
bool jsonFloats(const nlohmann::json& j, size_t minN, size_t maxN, float* out);

// Converts a JSON value to a field value of `type`. References are resolved through `resolver`.
bool jsonToValue(const FieldType& type, const nlohmann::json& j, Value& out, std::string& error,
                 RefResolver* resolver);

// A JSON path for messages: "objects[0].components[1].FireRate".
std::string jsonPath(const std::string& parent, const std::string& key);
std::string jsonPath(const std::string& parent, size_t index);

}  // namespace engine
