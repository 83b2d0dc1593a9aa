// How console text splits into commands and tokens.

#include <gtest/gtest.h>

#include "app/console_tokens.h"
#include "tests/support/case_name.h"

namespace {

using Tokens = std::vector<std::string>;

// One line and the tokens it must split into. An empty list means that the line holds no command,
// as with a blank or comment-only line, and that still counts as success.
struct TokenCase {
    const char* line;
    Tokens tokens;
};

class Tokenizing : public ::testing::TestWithParam<TokenCase> {};

// The ASSERT stops a refused line before its tokens are compared, and shows the tokenizer's own
// message.
TEST_P(Tokenizing, SplitsAsWritten) {
    Tokens out;
    std::string error;
    ASSERT_TRUE(app::tokenize(GetParam().line, out, error)) << error;
    EXPECT_EQ(out, GetParam().tokens);
}

// Quotes may open in the middle of a token: Rig/"View Camera":Camera.fov stays one token. A pair
// of empty quotes gives an empty token, while blank space gives none. Outside quotes a # starts a
// comment even right after a letter, so a#b gives a.
INSTANTIATE_TEST_SUITE_P(
    Lines, Tokenizing,
    ::testing::Values(TokenCase{"get Clock.scale", {"get", "Clock.scale"}},
                      TokenCase{"  set\tA.b   3  ", {"set", "A.b", "3"}}, TokenCase{"", {}},
                      TokenCase{"# only a comment", {}}, TokenCase{"echo a # b c", {"echo", "a"}},
                      TokenCase{"echo a#b", {"echo", "a"}},
                      TokenCase{"get \"Rig/View Camera:Camera.fov\"", {"get", "Rig/View Camera:Camera.fov"}},
                      TokenCase{"get Rig/\"View Camera\":Camera.fov", {"get", "Rig/View Camera:Camera.fov"}},
                      TokenCase{"echo \"# not a comment\"", {"echo", "# not a comment"}},
                      TokenCase{"set A.text \"\"", {"set", "A.text", ""}},
                      TokenCase{R"(echo "say \"hi\" \\ ok")", {"echo", R"(say "hi" \ ok)"}},
                      TokenCase{"set A.v (1,2,3)", {"set", "A.v", "(1,2,3)"}},
                      TokenCase{"get A.b\r", {"get", "A.b"}}),
    [](const auto& info) { return testing_support::caseName(info.index, info.param.line); });

TEST(Tokenizing, AnOpenQuoteIsAnError) {
    Tokens out;
    std::string error;
    EXPECT_FALSE(app::tokenize("echo \"abc", out, error));
    EXPECT_EQ(error, "a quote is not closed");
}

// The pieces stay raw: leading spaces, quotes and comments are kept.
TEST(CommandLists, SplitAtSemicolonsOutsideQuotesAndComments) {
    EXPECT_EQ(app::splitCommands("a; b;c"), (Tokens{"a", " b", "c"}));
    EXPECT_EQ(app::splitCommands("echo \"x; y\"; b"), (Tokens{"echo \"x; y\"", " b"}));
    // The escaped quote does not close the string, so the semicolon after it does not split.
    EXPECT_EQ(app::splitCommands("echo \"a\\\"; b\"; c"), (Tokens{"echo \"a\\\"; b\"", " c"}));
    // A comment ends with its command; an empty piece keeps the numbering.
    EXPECT_EQ(app::splitCommands("a # note; b;;c"), (Tokens{"a # note", " b", "", "c"}));
}

TEST(ScriptLines, SplitOnLineFeedsWithOrWithoutCarriageReturns) {
    EXPECT_EQ(app::splitLines("a\r\nb\n\nc"), (Tokens{"a", "b", "", "c"}));
    // A line feed at the very end closes the last line and does not start an empty one.
    EXPECT_EQ(app::splitLines("a\n"), (Tokens{"a"}));
}

}  // namespace
