// Physics components in scene files: values the components cannot take are refused with the
// file and the place in it.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/test_env.h"

namespace {

TEST(PhysicsFiles, ValuesAComponentCannotTakeAreReportedWithTheirPlace) {
    struct Case {
        const char* component;
        const char* field;
        // Put into the scene text as raw JSON, which is why a string value brings its own quotes.
        const char* value;
        const char* expected;
    } cases[] = {
        {"MeshCollider", "mesh", "\"pyramid\"",
         "expected a primitive mesh: box, sphere, capsule, cylinder, plane or cone, got \"pyramid\""},
        {"CapsuleCollider", "direction", "3", "expected an axis: 0 (X), 1 (Y) or 2 (Z)"},
        {"RigidBody", "mass", "0", "expected a number above 0"},
        {"RigidBody", "angularDrag", "-1", "expected a number of at least 0"},
        {"SphereCollider", "bounciness", "1.5", "expected a number from 0 to 1"},
        {"GroundCollider", "columns", "-2", "expected a number of columns of at least 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component + std::string(".") + c.field);
        testing_support::TestGame t;
        // The first row gives one object with the single component {"type": "MeshCollider",
        // "mesh": "pyramid"}, so both indexes in the expected place are 0.
        t.writeScene("Bad", std::string(R"({"objects": [{"name": "Thing", "components": [{"type": ")") +
                                c.component + "\", \"" + c.field + "\": " + c.value + "}]}]}");
        engine::LogCapture log;
        // One bad value makes the whole scene fail to load.
        EXPECT_FALSE(t.game().loadSceneNow("Bad"));
        // For a mass of 0 this reads "Bad.json: objects[0].components[0].mass: expected a number
        // above 0".
        std::string place = std::string("Bad.json: objects[0].components[0].") + c.field + ": " + c.expected;
        EXPECT_TRUE(log.containsSubstring(place))
            << (log.lines().empty() ? "nothing logged" : log.lines().front());
    }
}

}  // namespace
