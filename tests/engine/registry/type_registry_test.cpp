#include "engine/registry/type_registry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

class OrderBase : public engine::Component {
  public:
    int shared = 0;
    static void reflect(engine::TypeBuilder<OrderBase>& t) { t.field("shared", &OrderBase::shared); }
};

class OrderDerived : public OrderBase {
  public:
    static void reflect(engine::TypeBuilder<OrderDerived>& t) { t.base<OrderBase>(); }
};

class EarlyDerived : public OrderBase {
  public:
    static void reflect(engine::TypeBuilder<EarlyDerived>& t) { t.base<OrderBase>(); }
};

// A derived type registered before its base would silently lose the base's members; it stops
// registration instead, and once the base is there the derived type has them.
TEST(TypeRegistry, BaseMustBeRegisteredFirst) {
    engine::Registry& r = engine::Registry::instance();
    ASSERT_EQ(r.of<OrderBase>(), nullptr);
    EXPECT_THROW(r.add<EarlyDerived>("EarlyDerived"), std::logic_error);

    r.add<OrderBase>("OrderBase");
    const engine::TypeInfo& derived = r.add<OrderDerived>("OrderDerived");
    EXPECT_EQ(derived.base(), r.of<OrderBase>());
    EXPECT_NE(derived.field("shared"), nullptr);
}

class Mover : public engine::Component {
  public:
    engine::Vec3 at{0};
    int moves = 0;
    void moveTo(engine::Vec3 to) {
        at = to;
        ++moves;
    }
    void step(int n) { moves += n; }
    static void reflect(engine::TypeBuilder<Mover>& t) {
        t.method("moveTo", &Mover::moveTo).method("step", &Mover::step);
    }
};

struct CallCase {
    const char* name;
    const char* method;
    engine::ValueList args;
    const char* error;  // empty: the call happens
    int moves;
};

// A call by name either happens with every argument converted, or does not happen at all and
// says why; an argument of the wrong kind is never passed on as a default value.
TEST(TypeRegistry, CallByNameConvertsEveryArgumentOrRefuses) {
    const engine::TypeInfo& type = engine::Registry::instance().add<Mover>("Mover");
    const std::vector<CallCase> cases = {
        {"vector", "moveTo", {engine::Vec3(1, 2, 3)}, "", 1},
        {"whole number for an integer", "step", {2.0f}, "", 2},
        {"text for a vector", "moveTo", {"(1, 2, 3)"}, "argument 1 of Mover.moveTo: expected a 3D vector", 0},
        {"fraction for an integer", "step", {2.5f}, "argument 1 of Mover.step: expected an integer", 0},
        {"no such form", "moveTo", {}, "Mover.moveTo has no form taking 0 argument(s)", 0},
        {"no such method", "jump", {}, "Mover has no method jump", 0},
    };
    for (const CallCase& c : cases) {
        Mover mover;
        std::string error;
        bool called = type.call(&mover, c.method, c.args, nullptr, error);
        EXPECT_EQ(called, std::string(c.error).empty()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(mover.moves, c.moves) << c.name;
    }
}

}  // namespace
