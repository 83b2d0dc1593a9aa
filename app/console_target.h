#pragma once
// What the console's TARGET and FIELD name. A TARGET is a static target of the registry
// ("Clock", "GameConstants"), a component type the scene holds exactly once ("GamePlayManager"),
// the N-th component of a type in hierarchy order ("Gun[1]"), or the component of a type on the
// object at a path ("Player/ViewCamera:Camera", or "PATH:Type[N]" when the object holds several),
// or an object's own transform or flags ("Player:Transform.position", "Player:Object.active").
// Inactive objects and objects that survived a load count like any other. A FIELD is a
// registered field name with an optional list index ("stars[2]").

#include <optional>
#include <string>
#include <string_view>

#include "engine/registry/type_registry.h"

namespace engine {
class Game;
}

namespace app {

struct ConsoleTarget {
    const engine::TypeInfo* type = nullptr;
    // The instance; static targets made only of static fields have none.
    void* self = nullptr;
};

// False, with a reason, when the text names nothing or more than one component.
bool resolveTarget(engine::Game& game, std::string_view text, ConsoleTarget& out, std::string& error);

// Splits "TARGET.MEMBER" at its last dot outside brackets (object names may hold dots).
bool splitMember(std::string_view text, std::string& target, std::string& member, std::string& error);

// One registered field of a target, or one item of it when the field is a list.
class FieldAccess {
  public:
    bool bind(const ConsoleTarget& target, std::string_view fieldText, std::string& error);

    // The kind of value read and written: the field's, or its items' when indexed.
    const engine::FieldType& type() const;
    bool read(engine::Value& out, std::string& error) const;
    bool write(const engine::Value& value, std::string& error) const;

  private:
    bool readList(engine::ValueList& out, std::string& error) const;

    ConsoleTarget target_;
    const engine::FieldInfo* field_ = nullptr;
    std::string name_;
    std::optional<size_t> index_;
};

}  // namespace app
