/*
 * Keeps one JSON document for the whole process and looks values up in it by dotted path. Both
 * ways of loading end in install(), which replaces the document and its label and then applies the
 * layer names. After a failed load the document is an empty object, so look-ups find nothing and
 * string() returns its fallback. What find() returns is part of the document, so a pointer to it
 * must not be kept across a load.
 */
#include "engine/assets/settings.h"

#include <cerrno>
#include <cstdlib>

#include "engine/assets/asset.h"
#include "engine/assets/json_file.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"

namespace engine {
namespace {
struct State {
    nlohmann::json root = nlohmann::json::object();
    std::string label = "settings.json";
};
State& state() {
    static State s;
    return s;
}

// Reads through Settings::find(), so the new document must be in place. Names are reset first, so
// those of an earlier document go even when the new one has no "layers".
void applyLayers() {
    Layers::resetNames();
    const nlohmann::json* layers = Settings::find("layers");
    if (!layers) return;
    if (!layers->is_object()) {
        Settings::report("layers", "expected an object of layer number to name");
        return;
    }
    for (auto& [key, value] : layers->items()) {
        // A layer number in decimal, the whole key; anything else (or out of range) is refused.
        int n = -1;
        // strtol sets errno on overflow but does not clear it on success, so an old value would
        // make a good key look bad.
        errno = 0;
        char* end = nullptr;
        // "12" is read to its end and accepted, "3x" stops at the x, and an empty key does not
        // move `end` at all. The range is checked on the long, before narrowing to int.
        long parsed = std::strtol(key.c_str(), &end, 10);
        if (end != key.c_str() && end == key.c_str() + key.size() && errno == 0 && parsed >= 0 &&
            parsed < Layers::kCount)
            n = static_cast<int>(parsed);
        if (n < 0 || n >= Layers::kCount || !value.is_string())
            Settings::report("layers." + key, "expected a layer number 0..31 with a name");
        else
            Layers::setName(n, value.get<std::string>());
    }
}
}  // namespace

bool Settings::load() {
    return load(AssetKind::root() / "settings.json");
}

// Installs a parsed document (or empty settings when it did not parse).
static bool install(const std::string& label, bool parsed, nlohmann::json doc, const std::string& error) {
    State& s = state();
    // The label and the root are set before applyLayers(), which reads the one and names the other
    // in its reports.
    s.label = label;
    bool ok = parsed && doc.is_object();
    if (!ok) Log::error(label + ": " + (parsed ? "expected a JSON object" : error));
    s.root = ok ? std::move(doc) : nlohmann::json::object();
    applyLayers();
    return ok;
}

bool Settings::load(const std::filesystem::path& file) {
    std::string error;
    nlohmann::json doc;
    bool parsed = readJsonFile(file, doc, error);
    return install(file.string(), parsed, std::move(doc), error);
}

void Settings::loadText(const std::string& label, const std::string& text) {
    std::string error;
    nlohmann::json doc;
    bool parsed = parseJsonText(text, doc, error);
    install(label, parsed, std::move(doc), error);
}

const nlohmann::json& Settings::root() {
    return state().root;
}
const std::string& Settings::label() {
    return state().label;
}

// "links.packageName" steps from the root to "links" and then to "packageName". An empty path
// gives the root, and a step into something that is not an object gives null.
const nlohmann::json* Settings::find(std::string_view path) {
    const nlohmann::json* j = &state().root;
    while (!path.empty()) {
        size_t dot = path.find('.');
        std::string key(path.substr(0, dot));
        if (!j->is_object()) return nullptr;
        auto it = j->find(key);
        if (it == j->end()) return nullptr;
        j = &*it;
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return j;
}

std::string Settings::string(std::string_view path, const std::string& fallback) {
    const nlohmann::json* j = find(path);
    if (!j) return fallback;
    // A missing value falls back silently, one of the wrong type with a report.
    if (!j->is_string()) {
        report(path, "expected a string");
        return fallback;
    }
    return j->get<std::string>();
}

void Settings::report(std::string_view path, const std::string& what) {
    Log::error(state().label + ": " + std::string(path) + ": " + what);
}

}  // namespace engine
