/*
 * Keeps a cache of loaded assets for each kind and decides which folder an asset file comes from.
 * A load tries the cache first and then the kind's loader, while the root and overlay folders are
 * shared by all kinds.
 */
#include "engine/assets/asset.h"

#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {
// The game's own assets: in an "assets" folder beside the executable, else where the install
// puts them relative to it (the build tree links them to the same place).
std::filesystem::path installedRoot() {
    // The error code overloads keep a failed lookup from throwing; without a readable link the
    // root is "assets" in the working directory.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    const std::filesystem::path beside = exe.parent_path() / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside;
    return (exe.parent_path() / SNIPER_ASSETS_FROM_BIN).lexically_normal();
}
std::filesystem::path& rootPath() {
    static std::filesystem::path p = installedRoot();
    return p;
}
std::filesystem::path& overlayPath() {
    static std::filesystem::path p;
    return p;
}
std::vector<AssetKind*>& allKinds() {
    // Built on first use, so kinds constructed during static initialization can register whatever
    // the order of their files.
    static std::vector<AssetKind*> kinds;
    return kinds;
}
}  // namespace

AssetKind::AssetKind(std::string name) : name_(std::move(name)) {
    allKinds().push_back(this);
}

void AssetKind::clearAllCaches() {
    for (AssetKind* k : allKinds()) k->clearCache();
}

const std::filesystem::path& AssetKind::root() {
    return rootPath();
}
void AssetKind::setRoot(std::filesystem::path root) {
    rootPath() = std::move(root);
}
const std::filesystem::path& AssetKind::overlay() {
    return overlayPath();
}
void AssetKind::setOverlay(std::filesystem::path folder) {
    overlayPath() = std::move(folder);
}

// Only the overlay is checked for the file. The path under the root is returned even when nothing
// is there, so the failure shows up when it is opened.
std::filesystem::path AssetKind::locate(const std::filesystem::path& relative) {
    if (!overlayPath().empty()) {
        std::filesystem::path candidate = overlayPath() / relative;
        std::error_code ec;
        if (std::filesystem::exists(candidate, ec)) return candidate;
    }
    return rootPath() / relative;
}

// Assets from the previous loader are dropped, and with them those added by put().
void AssetKind::setLoader(Loader loader) {
    loader_ = std::move(loader);
    cache_.clear();
}

std::shared_ptr<const void> AssetKind::load(std::string_view name, std::string& error) const {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    if (!loader_) {
        error = "no " + name_ + " called \"" + std::string(name) + "\"";
        return nullptr;
    }
    auto asset = loader_(name, error);
    // Failures are not cached, so the next request runs the loader again.
    if (asset) cache_.emplace(std::string(name), asset);
    return asset;
}

void AssetKind::put(const std::string& name, std::shared_ptr<const void> asset) {
    cache_[name] = std::move(asset);
}

void AssetKind::clearCache() {
    cache_.clear();
}

void logAssetProblem(const AssetKind& kind, std::string_view name, const std::string& error) {
    Log::error(kind.name() + " \"" + std::string(name) + "\": " + error);
}

}  // namespace engine
