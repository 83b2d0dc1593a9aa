#pragma once
// Named, shared, read-only assets (templates, textures, sounds). Each asset type declares
// `static AssetKind& assetKind()`, whose loader turns a name into the asset; loads are cached.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/registry/field_codec.h"

namespace engine {

class AssetKind : public AssetSource {
  public:
    using Loader = std::function<std::shared_ptr<const void>(std::string_view name, std::string& error)>;

    // Kinds are static objects that live for the whole run.
    explicit AssetKind(std::string name);
    const std::string& name() const override { return name_; }

    void setLoader(Loader loader);
    // The cached asset, loading it on first use; null with a reason when it cannot be had.
    std::shared_ptr<const void> load(std::string_view name, std::string& error) const override;
    // Adds or replaces an asset made in code.
    void put(const std::string& name, std::shared_ptr<const void> asset);
    void clearCache();
    // Forgets every cached asset of every kind (tests that point the root at a new folder).
    static void clearAllCaches();

    // Where asset files live: unless changed, an "assets" folder beside the executable, else
    // <prefix>/share/sniper/assets for one installed in <prefix>/bin.
    static const std::filesystem::path& root();
    static void setRoot(std::filesystem::path root);
    // A folder searched before the root (test scenes, a level in the works); empty: none.
    static const std::filesystem::path& overlay();
    static void setOverlay(std::filesystem::path folder);
    // `relative` under the overlay when the file is there, else under the root.
    static std::filesystem::path locate(const std::filesystem::path& relative);

  private:
    std::string name_;
    Loader loader_;
    mutable std::map<std::string, std::shared_ptr<const void>, std::less<>> cache_;
};

// A field holding a named asset.
template <class T>
class Asset {
  public:
    Asset() = default;
    Asset(std::string name, std::shared_ptr<const T> asset)
        : name_(std::move(name)), asset_(std::move(asset)) {}
    // Loads by name; empty when not found (the reason goes to the log).
    static Asset load(std::string_view name);

    const std::string& name() const { return name_; }
    const T* get() const { return asset_.get(); }
    const T* operator->() const { return asset_.get(); }
    const T& operator*() const { return *asset_; }
    explicit operator bool() const { return static_cast<bool>(asset_); }
    std::shared_ptr<const void> shared() const { return asset_; }

  private:
    std::string name_;
    std::shared_ptr<const T> asset_;
};

void logAssetProblem(const AssetKind& kind, std::string_view name, const std::string& error);

template <class T>
Asset<T> Asset<T>::load(std::string_view name) {
    std::string error;
    auto p = T::assetKind().load(name, error);
    if (!p) {
        logAssetProblem(T::assetKind(), name, error);
        return {};
    }
    return Asset(std::string(name), std::static_pointer_cast<const T>(p));
}

// Asset fields in scene files, templates and the console: the asset's name.
template <class T>
struct Codec<Asset<T>> {
    static const FieldType& type() {
        static const FieldType t{Kind::Asset, nullptr, nullptr, nullptr, nullptr, &T::assetKind()};
        return t;
    }
    static Value get(const Asset<T>& a) { return AssetValue{a.name(), a.shared()}; }
    static bool set(Asset<T>& out, const Value& v, std::string& err) {
        if (const auto* p = v.as<AssetValue>()) {
            out = Asset<T>(p->name, std::static_pointer_cast<const T>(p->asset));
            return true;
        }
        if (v.isNone()) {
            out = Asset<T>();
            return true;
        }
        err = "expected an asset name";
        return false;
    }
    static void remap(Asset<T>&, const RemapTable&) {}
};

}  // namespace engine
