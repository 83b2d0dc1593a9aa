#pragma once
// Names for the cases of a parameterised test, so that ctest lists them as words rather than as
// GoogleTest's byte dumps of the parameter.

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

// The case's index, then `text` with every run of characters other than letters and digits made
// one underscore, cut to 40 characters: "3_seed_1" for case 3, "--seed -1". The index keeps two
// cases whose texts read alike apart.
inline std::string caseName(size_t index, std::string_view text) {
    std::string name = std::to_string(index);
    bool gap = true;
    for (char ch : text) {
        if (name.size() >= 40) break;
        const bool word = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (word) {
            if (gap) name += '_';
            name += ch;
        }
        gap = !word;
    }
    return name;
}

}  // namespace testing_support
