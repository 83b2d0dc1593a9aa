#pragma once
// How console text becomes commands: one command per script line (or per ';'-separated piece of
// -c), tokens split on spaces, "double quotes" make one token, an unquoted # starts a comment.

#include <string>
#include <string_view>
#include <vector>

namespace app {

// Splits one command into tokens. Quotes may sit inside a token (Player/"View Camera" is one
// token) and hold \" and \\. False, with a reason, when a quote is left open.
bool tokenize(std::string_view line, std::vector<std::string>& tokens, std::string& error);

// Splits -c text at the semicolons outside quotes and comments; empty pieces are kept so that
// every piece keeps its number.
std::vector<std::string> splitCommands(std::string_view text);

// Splits a script into its lines (LF or CRLF).
std::vector<std::string> splitLines(std::string_view text);

}  // namespace app
