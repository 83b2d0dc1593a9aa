#pragma once
// A field or argument value in transit between C++ members and the outside world (scene files,
// the console, delayed calls). References carry raw pointers only for the duration of a call.

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Component;
class Scene;
class SceneObject;

struct ObjectRefValue {
    SceneObject* object = nullptr;
    bool operator==(const ObjectRefValue&) const = default;
};
struct ComponentRefValue {
    Component* component = nullptr;
    bool operator==(const ComponentRefValue&) const = default;
};
struct AssetValue {
    std::string name;  // empty: none
    std::shared_ptr<const void> asset;
    bool operator==(const AssetValue& o) const { return name == o.name; }
};

struct Value;
using ValueList = std::vector<Value>;

struct Value {
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Quat, Color, ObjectRefValue,
                 ComponentRefValue, AssetValue, ValueList>
        data;

    Value() = default;
    template <class T>
    requires(!std::is_same_v<std::decay_t<T>, Value>) Value(T&& v) : data(std::forward<T>(v)) {}
    Value(const char* s) : data(std::string(s)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(data); }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&data);
    }
};

// The kinds of fields the registry knows.
enum class Kind { Bool, Int, Float, String, Vec2, Vec3, Rotation, Color, Object, Component, Asset, List };

// Where fields that hold assets find them by name; the asset kinds (engine/assets) are the ones.
class AssetSource {
  public:
    virtual const std::string& name() const = 0;
    // The asset called `name`; null with the reason in `error`.
    virtual std::shared_ptr<const void> load(std::string_view name, std::string& error) const = 0;

  protected:
    ~AssetSource() = default;
};

// What a field or parameter holds; one static instance per C++ type.
struct FieldType {
    Kind kind;
    const FieldType* element = nullptr;  // lists
    // Component references: the component type's name and how to pick it on an object.
    const char* (*componentTypeName)() = nullptr;
    Component* (*pickComponent)(SceneObject&) = nullptr;
    bool (*acceptsComponent)(Component&) = nullptr;
    // Asset references.
    const AssetSource* assetKind = nullptr;
};

const char* kindName(Kind kind);
std::string describe(const FieldType& type);

// Text forms, as the console prints and reads them: integers in decimal, floats with six
// significant digits, true/false, vectors "(x, y, z)", rotations as Euler degrees, references as
// object paths or "none", lists "[a, b, c]".
std::string toText(const Value& value);
std::string formatFloat(float f);

// Resolves names found in text or files to objects and assets.
class RefResolver {
  public:
    virtual ~RefResolver() = default;
    virtual SceneObject* findObject(std::string_view path) = 0;
};

// Finds objects by their path in a scene, inactive objects included (deferred content on the
// way is built).
class SceneResolver : public RefResolver {
  public:
    explicit SceneResolver(Scene& scene) : scene_(scene) {}
    SceneObject* findObject(std::string_view path) override;

  private:
    Scene& scene_;
};

// Reads `text` as a value of `type`; on failure returns false with a reason in `error`.
bool parseText(const FieldType& type, std::string_view text, Value& out, std::string& error,
               RefResolver* resolver);

}  // namespace engine
