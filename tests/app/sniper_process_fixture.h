#pragma once
// Starts the game executable as a separate process, the way a tester's script would.

#include <string>
#include <vector>

namespace app_test {

struct ProcessResult {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
    // Whether `line` is one whole line of stdout (or stderr).
    bool printed(const std::string& line) const;
    bool printedToStderr(const std::string& line) const;
};

ProcessResult runSniper(const std::vector<std::string>& args);

}  // namespace app_test
