// Every value form the console prints and reads: what a set writes is what a get prints, and
// the printed form reads back to the same value.

#include <gtest/gtest.h>

#include "tests/app/console_fixture.h"
#include "tests/support/case_name.h"

namespace {

using app_test::ConsoleFixture;
using Lines = std::vector<std::string>;

// A field of EveryKind, the text given to set, and the text get must print. The last two differ
// where the console normalises: +3 is printed as 3.
struct Form {
    const char* field;
    const char* written;
    const char* printed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Form.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const Form& f, std::ostream* os) {
    *os << f.field << " " << f.written;
}

class ValueForms : public ::testing::TestWithParam<Form> {
  protected:
    // GoogleTest builds a new fixture object for each parameter, so no form sees a value that
    // another one set.
    ConsoleFixture c;
};

// Takes a value through both forms. For turn, (-10,0,0) is set and (350, 0, 0) is printed; then
// the printed text must pass an expect, be accepted by set, and print unchanged once more.
TEST_P(ValueForms, PrintedAsWrittenAndReadBack) {
    const Form& f = GetParam();
    const std::string target = std::string("Holder:EveryKind.") + f.field;
    const std::string printed = target + " = " + f.printed;
    // The quotes around the value keep "two words" a single token and let the empty text count as
    // an argument. An empty Lines shows that the command succeeded, since FAIL and ERROR would
    // each arrive as a printed line.
    EXPECT_EQ(c.type("set " + target + " \"" + f.written + "\""), Lines{});
    EXPECT_EQ(c.type("get " + target), Lines{printed});
    // The printed form is a valid input that changes nothing.
    EXPECT_EQ(c.type("expect " + target + " \"" + f.printed + "\""), Lines{});
    EXPECT_EQ(c.type("set " + target + " \"" + f.printed + "\""), Lines{});
    // Catches a printed form that set accepts but reads as another value.
    EXPECT_EQ(c.type("get " + target), Lines{printed});
}

// Numbers are printed with six significant digits: 123456789 becomes 1.23457e+08, and -0 loses its
// sign. A tint given three numbers gets an alpha of 1. A partner can be written as an object alone
// or with its component type, but only the object is printed.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, ValueForms,
    ::testing::Values(
        Form{"flag", "true", "true"}, Form{"flag", "false", "false"}, Form{"count", "42", "42"},
        Form{"count", "-7", "-7"}, Form{"count", "+3", "3"}, Form{"ratio", "0.32", "0.32"},
        Form{"ratio", "14", "14"}, Form{"ratio", "0.05", "0.05"}, Form{"ratio", "0.0500", "0.05"},
        Form{"ratio", "-0", "0"}, Form{"ratio", "0.333333333", "0.333333"}, Form{"ratio", "2.5e3", "2500"},
        Form{"ratio", "123456789", "1.23457e+08"}, Form{"ratio", "0.0000001", "1e-07"},
        Form{"text", "hello", "hello"}, Form{"text", "two words", "two words"}, Form{"text", "", ""},
        Form{"v2", "(1,2)", "(1, 2)"}, Form{"v3", "(1,-2.5,0.1)", "(1, -2.5, 0.1)"},
        Form{"v3", "( 1 , 2 , 3 )", "(1, 2, 3)"}, Form{"turn", "(0,90,0)", "(0, 90, 0)"},
        Form{"turn", "(10,20,30)", "(10, 20, 30)"}, Form{"turn", "(-10,0,0)", "(350, 0, 0)"},
        Form{"tint", "(1,0.5,0,1)", "(1, 0.5, 0, 1)"}, Form{"tint", "(1,0,0)", "(1, 0, 0, 1)"},
        Form{"other", "Holder/Child", "Holder/Child"}, Form{"other", "Other Thing", "Other Thing"},
        Form{"other", "none", "none"}, Form{"partner", "Other Thing", "Other Thing"},
        Form{"partner", "Holder:EveryKind", "Holder"}, Form{"partner", "none", "none"},
        Form{"crate", "Crate", "Crate"}, Form{"crate", "none", "none"}, Form{"ints", "[1,2,3]", "[1, 2, 3]"},
        Form{"ints", "[]", "[]"}, Form{"points", "[(1,2,3),(4,5,6)]", "[(1, 2, 3), (4, 5, 6)]"},
        Form{"words", "[a,b]", "[a, b]"}, Form{"objects", "[Holder/Child,none]", "[Holder/Child, none]"}),
    [](const auto& info) {
        return testing_support::caseName(info.index,
                                         std::string(info.param.field) + " " + info.param.written);
    });

// Looks at the C++ members and not at printed text, so a mistake that set and get share cannot
// hide here.
TEST(ValueReading, WritesTheMemberItself) {
    ConsoleFixture c;
    // The order matters for ints: the whole list [4,0,6] must be there before ints[1] can be
    // replaced.
    for (const char* line :
         {"set Holder:EveryKind.ratio 0.1", "set Holder:EveryKind.v3 (1,2,3)",
          "set Holder:EveryKind.turn (0,90,0)", "set \"Holder:EveryKind.partner\" \"Other Thing\"",
          "set Holder:EveryKind.crate Crate", "set Holder:EveryKind.ints [4,0,6]",
          "set Holder:EveryKind.ints[1] 5"})
        ASSERT_EQ(c.type(line), Lines{}) << line;
    app_test::EveryKind& h = c.holder();
    // Exact on purpose: 0.1 has to be read as the same float that the literal 0.1f gives.
    EXPECT_EQ(h.ratio, 0.1f);
    EXPECT_EQ(h.v3, engine::Vec3(1, 2, 3));
    // Turning 90 degrees about y must carry forward onto +x, which fixes the unit, axis and
    // direction of the three angles. The comparison is near because the rotation is computed in
    // floating point.
    engine::Vec3 forward = h.turn * engine::axis::forward;
    EXPECT_NEAR(forward.x, 1, 1e-6);
    EXPECT_NEAR(forward.z, 0, 1e-6);
    // The text names only an object, and the reference must end up at the EveryKind on that
    // object.
    EXPECT_EQ(h.partner.get(), c.t.scene().find("Other Thing")->getComponent<app_test::EveryKind>());
    // An ASSERT, because the next check goes through the reference.
    ASSERT_TRUE(h.crate);
    EXPECT_EQ(h.crate->name(), "Crate");
    EXPECT_EQ(h.ints, (std::vector<int>{4, 5, 6}));
}

// A value to store, a value to expect of it, and whether the two must count as equal.
struct Expectation {
    const char* set;  // value written first
    const char* field;
    const char* expected;
    bool passes;
};

void PrintTo(const Expectation& e, std::ostream* os) {
    *os << e.field << " " << e.set << " vs " << e.expected;
}

class Expectations : public ::testing::TestWithParam<Expectation> {
  protected:
    ConsoleFixture c;
};

// The set is an ASSERT because after a failed one the field would still hold its default, and the
// comparison would prove nothing. A passing expect prints nothing; a failing one prints exactly
// one line.
TEST_P(Expectations, CompareAsTheirKind) {
    const Expectation& e = GetParam();
    std::string target = std::string("Holder:EveryKind.") + e.field;
    ASSERT_EQ(c.type("set " + target + " \"" + e.set + "\""), Lines{});
    Lines out = c.type("expect " + target + " \"" + e.expected + "\"");
    if (e.passes) {
        EXPECT_EQ(out, Lines{});
    } else {
        // Checked before out[0] is read, which an empty list does not have.
        ASSERT_EQ(out.size(), 1u);
        EXPECT_TRUE(out[0].starts_with("FAIL console:")) << out[0];
    }
}

// A difference of 0.00009 at 0.5 passes and 0.0002 fails. The tolerance grows with the size of the
// number: 1234567 matches 1.23457e+06, which is 3 away, but not 1.2e+06. Turns compare as
// rotations, so 180 and -180 about y are equal. Text is case-sensitive, and lists must have the
// same length.
INSTANTIATE_TEST_SUITE_P(
    Tolerances, Expectations,
    ::testing::Values(
        Expectation{"0.5", "ratio", "0.50009", true}, Expectation{"0.5", "ratio", "0.5002", false},
        Expectation{"1234567", "ratio", "1.23457e+06", true},
        Expectation{"1234567", "ratio", "1.2e+06", false}, Expectation{"3", "count", "3.00001", true},
        Expectation{"3", "count", "4", false}, Expectation{"(1,2,3)", "v3", "(1,2,3.00005)", true},
        Expectation{"(1,2,3)", "v3", "(1,2.001,3)", false},
        Expectation{"(0,180,0)", "turn", "(0,-180,0)", true},
        Expectation{"(0,90,0)", "turn", "(0,91,0)", false}, Expectation{"true", "flag", "true", true},
        Expectation{"true", "flag", "false", false}, Expectation{"Hello", "text", "Hello", true},
        Expectation{"Hello", "text", "hello", false}, Expectation{"[1,2]", "ints", "[1,2]", true},
        Expectation{"[1,2]", "ints", "[1,2,3]", false},
        Expectation{"Holder/Child", "other", "Holder/Child", true},
        Expectation{"Holder/Child", "other", "none", false}),
    [](const auto& info) {
        const Expectation& e = info.param;
        return testing_support::caseName(
            info.index, std::string(e.field) + " " + e.set + (e.passes ? " is " : " is not ") + e.expected);
    });

TEST(ValuePrinting, FailureShowsBothValuesInTheirPrintedForms) {
    ConsoleFixture c;
    ASSERT_EQ(c.type("set Holder:EveryKind.v3 (1,2,3)"), Lines{});
    // The 2 counts the lines typed into this console: the set was the first. Both values appear in
    // the spaced form that get prints, not as they were typed.
    EXPECT_EQ(c.type("expect Holder:EveryKind.v3 (1,2,4)"),
              Lines{"FAIL console:2: expected (1, 2, 4), got (1, 2, 3)"});
}

TEST(Calls, PickTheFormByArgumentCountAndPrintWhatTheyReturn) {
    ConsoleFixture c;
    EXPECT_EQ(c.type("call Holder:EveryKind.twice 21"), Lines{"Holder:EveryKind.twice = 42"});
    EXPECT_EQ(c.type("call Holder:EveryKind.bump"), Lines{});
    EXPECT_EQ(c.type("call Holder:EveryKind.bump 5"), Lines{});
    // The form without arguments added 1 and the form with one added 5, so each call reached its
    // own overload.
    EXPECT_EQ(c.holder().count, 6);
    // This is the fourth line typed, and two arguments fit neither form of bump.
    EXPECT_EQ(c.type("call Holder:EveryKind.bump 1 2"),
              Lines{"ERROR console:4: EveryKind.bump has no form taking 2 arguments"});
}

}  // namespace
