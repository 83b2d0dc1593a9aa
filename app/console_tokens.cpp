/*
 * Cuts console text into commands and the commands into tokens with single passes over the
 * characters. splitCommands() and splitLines() leave quotes, backslashes and comments in their
 * pieces, because tokenize() interprets them later; the quoting rules of splitCommands() and
 * tokenize() therefore have to agree.
 */
#include "app/console_tokens.h"

namespace app {

bool tokenize(std::string_view line, std::vector<std::string>& tokens, std::string& error) {
    tokens.clear();
    std::string current;
    bool inToken = false;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // Other backslashes are kept as they are, and outside quotes a backslash is an
            // ordinary character.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                current += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
            continue;
        }
        // This also ends a token in progress: a#b gives the token a.
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inToken) tokens.push_back(std::move(current));
            current.clear();
            inToken = false;
            continue;
        }
        // Tracked apart from the text so that "" yields an empty token rather than nothing.
        inToken = true;
        if (c == '"')
            quoted = true;
        else
            current += c;
    }
    if (quoted) {
        error = "a quote is not closed";
        return false;
    }
    if (inToken) tokens.push_back(std::move(current));
    return true;
}

std::vector<std::string> splitCommands(std::string_view text) {
    std::vector<std::string> pieces;
    std::string current;
    bool quoted = false;
    bool comment = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A semicolon also ends a comment, so the command after it still runs.
        if (c == ';' && !quoted) {
            pieces.push_back(std::move(current));
            current.clear();
            comment = false;
            continue;
        }
        if (!comment) {
            // Both characters are copied unchanged, so an escaped quote does not end the quoted
            // part here.
            if (quoted && c == '\\' && i + 1 < text.size()) {
                current += c;
                current += text[++i];
                continue;
            }
            if (c == '"') quoted = !quoted;
            if (c == '#' && !quoted) comment = true;
        }
        current += c;
    }
    pieces.push_back(std::move(current));
    return pieces;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= gives empty text one empty line. "a\n" first yields "a" and "", and the second is
    // removed below; "a\n\n" keeps one blank line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view l = text.substr(start, end - start);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.emplace_back(l);
        start = end + 1;
    }
    if (!lines.empty() && lines.back().empty() && !text.empty() && text.back() == '\n') lines.pop_back();
    return lines;
}

}  // namespace app
