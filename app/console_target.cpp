/*
 * Turns console text such as "Gun[1].ammo" into a registered type, an instance pointer and a field
 * that can be read or written. splitMember() cuts off the member, resolveTarget() finds the
 * instance, and FieldAccess::bind() looks up the field on its type. bind() must succeed before
 * type(), read() or write() is called. The results hold raw pointers into the scene, so they
 * should be used at once and not kept across frames.
 */
#include "app/console_target.h"

#include <charconv>
#include <vector>

#include "engine/core/game.h"

namespace app {
namespace {

// "Name[N]" into its parts; false when there is no index.
bool splitIndex(std::string_view text, std::string_view& name, size_t& index, bool& malformed) {
    malformed = false;
    size_t open = text.find('[');
    if (open == std::string_view::npos) return false;
    name = text.substr(0, open);
    std::string_view digits = text.substr(open + 1);
    // The shortest valid rest is one digit and the bracket, "0]". "[1]", "Gun[]" and "Gun[1" are
    // malformed. Since false also means "no index", callers have to check the flag as well.
    if (name.empty() || digits.size() < 2 || digits.back() != ']') return malformed = true, false;
    digits.remove_suffix(1);
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole text between the brackets must be a number: "1x", "-1" and values too big for
    // size_t are refused.
    if (ec != std::errc{} || p != digits.data() + digits.size()) return malformed = true, false;
    return true;
}

// Collects the live components the type accepts, from one object without its children, or from the
// whole scene when `only` is null. The order of the result is what an index N counts in.
std::vector<engine::Component*> componentsOf(const engine::TypeInfo& type, const engine::Scene& scene,
                                             const engine::SceneObject* only) {
    std::vector<engine::Component*> out;
    auto collect = [&](const engine::SceneObject& o) {
        if (o.isPendingDestroy()) return;
        for (const auto& c : o.components())
            if (!c->isPendingDestroy() && type.accepts(*c)) out.push_back(c.get());
    };
    if (only)
        collect(*only);
    else
        scene.visit(
            [&](engine::SceneObject& o) {
                collect(o);
                return true;
            },
            true);
    return out;
}

ConsoleTarget targetOf(engine::Component& c, const engine::TypeInfo& named) {
    // The component may be of a more specific class than the one named, so its own registered type
    // is preferred. Type and self pointer must come from the same TypeInfo, since the fields are
    // reached through that pointer.
    const engine::TypeInfo* own = engine::Registry::instance().of(c);
    if (!own) own = &named;
    return ConsoleTarget{own, own->self(c)};
}

std::string plural(size_t n, const std::string& type) {
    return std::to_string(n) + " " + type + (n == 1 ? " component" : " components");
}

}  // namespace

bool resolveTarget(engine::Game& game, std::string_view text, ConsoleTarget& out, std::string& error) {
    const engine::Registry& registry = engine::Registry::instance();
    std::string_view path;
    std::string_view typeText = text;
    // The last colon separates path and type, so "A:B:Camera" means a Camera on the object "A:B".
    size_t colon = text.rfind(':');
    if (colon != std::string_view::npos) {
        path = text.substr(0, colon);
        typeText = text.substr(colon + 1);
        if (path.empty()) {
            error = "\"" + std::string(text) + "\" has no object path before ':'";
            return false;
        }
    }

    std::string_view typeName = typeText;
    size_t index = 0;
    bool malformed = false;
    bool indexed = splitIndex(typeText, typeName, index, malformed);
    if (malformed) {
        error = "\"" + std::string(typeText) + "\" is not Type or Type[N]";
        return false;
    }

    // A static target wins over a component type of the same name, but only for a bare name; with
    // a path or an index the lookup goes to components.
    if (colon == std::string_view::npos && !indexed) {
        if (const auto* st = registry.findStatic(text)) {
            out = ConsoleTarget{st->type, st->instance(game)};
            return true;
        }
    }
    const engine::TypeInfo* type = registry.find(typeName);
    // An object's own transform and flags: PATH:Transform, PATH:Object.
    if (type && colon != std::string_view::npos && !indexed &&
        (typeName == "Transform" || typeName == "Object")) {
        engine::SceneObject* object = game.scene().find(path);
        if (!object) {
            error = "no object at \"" + std::string(path) + "\"";
            return false;
        }
        // The untyped pointer has to address exactly what the type describes: the transform inside
        // the object, or the object itself.
        void* self =
            typeName == "Transform" ? static_cast<void*>(&object->transform()) : static_cast<void*>(object);
        out = ConsoleTarget{type, self};
        return true;
    }
    if (!type || !type->isComponent()) {
        error = "no target \"" + std::string(text) + "\": \"" + std::string(typeName) +
                "\" is neither a static target nor a component type";
        return false;
    }
    const std::string name(typeName);

    // Stays null without a path, which makes the search below cover the whole scene.
    const engine::SceneObject* object = nullptr;
    if (colon != std::string_view::npos) {
        object = game.scene().find(path);
        if (!object) {
            error = "no object at \"" + std::string(path) + "\"";
            return false;
        }
    }
    std::vector<engine::Component*> found = componentsOf(*type, game.scene(), object);
    std::string where = object ? "\"" + std::string(path) + "\"" : "the scene";

    if (indexed) {
        // Indexes start at 0, so with two guns "Gun[1]" is the last and "Gun[2]" is an error.
        if (index >= found.size()) {
            error = std::string(text) + ": " + where + " holds " + plural(found.size(), name);
            return false;
        }
        out = targetOf(*found[index], *type);
        return true;
    }
    // Without an index the match must be unique. None found is reported as a count of 0; several
    // also get a hint on how to pick one.
    if (found.size() != 1) {
        error = where + " holds " + plural(found.size(), name);
        if (found.size() > 1)
            error += object ? "; use " + std::string(path) + ":" + name + "[N]"
                            : "; use " + name + "[N] or PATH:" + name;
        return false;
    }
    out = targetOf(*found.front(), *type);
    return true;
}

bool splitMember(std::string_view text, std::string& target, std::string& member, std::string& error) {
    int depth = 0;
    size_t dot = std::string_view::npos;
    // The last dot at depth 0 wins: "Props/v1.5:Gun[0].ammo" splits into "Props/v1.5:Gun[0]" and
    // "ammo". An index on the member stays with it for bind() to read.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '[')
            ++depth;
        else if (c == ']')
            --depth;
        else if (c == '.' && depth == 0)
            dot = i;
    }
    // Both sides must hold text, so ".ammo" and "Gun." are refused.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) {
        error = "\"" + std::string(text) + "\" is not TARGET.NAME";
        return false;
    }
    target = std::string(text.substr(0, dot));
    member = std::string(text.substr(dot + 1));
    return true;
}

bool FieldAccess::bind(const ConsoleTarget& target, std::string_view fieldText, std::string& error) {
    target_ = target;
    // Cleared so that binding again does not keep an earlier index.
    index_.reset();
    std::string_view name = fieldText;
    size_t index = 0;
    bool malformed = false;
    if (splitIndex(fieldText, name, index, malformed)) index_ = index;
    if (malformed) {
        error = "\"" + std::string(fieldText) + "\" is not FIELD or FIELD[N]";
        return false;
    }
    name_ = std::string(name);
    field_ = target.type->field(name);
    if (!field_) {
        error = target.type->name() + " has no field " + name_;
        return false;
    }
    // Only the kind is checked here. The list's length can change, so the index is compared with
    // it on each access in readList().
    if (index_ && field_->type->kind != engine::Kind::List) {
        error = target.type->name() + "." + name_ + " is not a list";
        return false;
    }
    return true;
}

const engine::FieldType& FieldAccess::type() const {
    return index_ ? *field_->type->element : *field_->type;
}

// Requires a bound index. Copies the whole list out after checking that the index lies inside it.
bool FieldAccess::readList(engine::ValueList& out, std::string& error) const {
    engine::Value whole = field_->get(target_.self);
    const auto* list = whole.as<engine::ValueList>();
    if (!list) {
        error = name_ + " did not read as a list";
        return false;
    }
    if (*index_ >= list->size()) {
        error = name_ + "[" + std::to_string(*index_) + "] is out of range: the list has " +
                std::to_string(list->size()) + (list->size() == 1 ? " item" : " items");
        return false;
    }
    out = *list;
    return true;
}

bool FieldAccess::read(engine::Value& out, std::string& error) const {
    if (!index_) {
        out = field_->get(target_.self);
        return true;
    }
    engine::ValueList list;
    if (!readList(list, error)) return false;
    out = std::move(list[*index_]);
    return true;
}

bool FieldAccess::write(const engine::Value& value, std::string& error) const {
    if (!index_) return field_->set(target_.self, value, error);
    // A list has one setter for all its items, so one item is changed by read, replace and write
    // back: setting item 2 of {1, 2, 0} to 3 stores {1, 2, 3}. An index past the end fails and
    // does not grow the list.
    engine::ValueList list;
    if (!readList(list, error)) return false;
    list[*index_] = value;
    return field_->set(target_.self, engine::Value(std::move(list)), error);
}

}  // namespace app
