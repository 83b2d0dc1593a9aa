#include "engine/registry/type_registry.h"

#include <gtest/gtest.h>

#include <stdexcept>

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

}  // namespace
