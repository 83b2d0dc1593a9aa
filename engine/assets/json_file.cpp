/*
 * Reads JSON text into values and turns those into typed field values, with error messages that
 * point at the fault; it also replaces files on disk in one step. Reading goes from a size-limited
 * file through the parser and a depth check, and the conversion then follows the field's type,
 * recursing for lists. Problems with the input come back as false plus a text in `error`, to which
 * callers add their own context.
 */
#include "engine/assets/json_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "engine/assets/game_file.h"

namespace engine {
namespace {

// Far deeper than any of our files needs; printing a value in a message, like any walk over it,
// recurses once a level, so a deeper one could overflow the stack.
constexpr int kMaxJsonDepth = 256;

// Walks with its own stack, because recursing here would run into the very overflow it guards
// against. The root counts as level 1, so a number inside 256 nested arrays is at level 257 and is
// refused.
bool deeperThanAllowed(const nlohmann::json& root) {
    std::vector<std::pair<const nlohmann::json*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        auto [j, depth] = stack.back();
        stack.pop_back();
        if (depth > kMaxJsonDepth) return true;
        if (j->is_structured())
            for (const nlohmann::json& child : *j) stack.emplace_back(&child, depth + 1);
    }
    return false;
}

// "line L, column C" of the byte before `byte`, worked out from the text itself so that
// messages look the same whatever the library's wording.
std::string placeOf(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    size_t end = std::min<size_t>(byte > 0 ? byte - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Finds where a read stopped on an error that the library reports without a place (a number
// too large for a double): a second pass that builds nothing and notes the place.
struct ErrorPlace : nlohmann::json_sax<nlohmann::json> {
    size_t byte = 0;
    std::string token;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& last,
                     const nlohmann::json::exception&) override {
        // Returning false below ends the pass, so these hold the first error met.
        byte = position;
        token = last;
        return false;
    }
};

}  // namespace

bool parseJsonText(const std::string& text, nlohmann::json& out, std::string& error) {
    try {
        // Malformed text throws before the assignment, so `out` keeps its old value then; the two
        // other failures set it to null.
        out = nlohmann::json::parse(text);
        if (deeperThanAllowed(out)) {
            out = nullptr;
            error = "values nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
            return false;
        }
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // The library's message ends with its own reason after "parse error at ...: ".
        if (size_t p = what.find(": "); p != std::string::npos) what = what.substr(p + 2);
        error = placeOf(text, e.byte) + ": malformed JSON (" + what + ")";
        return false;
    } catch (const nlohmann::json::out_of_range&) {
        // The only range error of reading: a number too large for a double (1e999).
        out = nullptr;
        ErrorPlace place;
        nlohmann::json::sax_parse(text, &place);
        // The place is that of the number's last digit; the message points at its first.
        const size_t first = place.byte >= place.token.size() ? place.byte - place.token.size() + 1 : 0;
        error = placeOf(text, first) + ": the number " + place.token + " is too large";
        return false;
    }
}

bool readJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::string text;
    if (!readGameFile(file, kDataFileLimit, text, error)) {
        // The reason is wrapped in place, giving for example "cannot be read (is a directory)".
        error = "cannot be read (" + error + ")";
        return false;
    }
    return parseJsonText(text, out, error);
}

// Builds the place of a value step by step: "objects" with index 2 gives "objects[2]", and adding
// the key "name" gives "objects[2].name". An empty parent adds no leading dot.
std::string jsonPath(const std::string& parent, const std::string& key) {
    return parent.empty() ? key : parent + "." + key;
}

std::string jsonPath(const std::string& parent, size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

namespace {

std::string shown(const nlohmann::json& j) {
    std::string s = j.dump();
    // Keeps messages short: 57 characters and the dots make 60 at most.
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

bool hexColor(const std::string& s, Color& c) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // Alpha starts at 255, so the seven-character form is opaque. "#ff8000" gives 1, about 0.502,
    // 0 and 1.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        std::string part = s.substr(1 + i * 2, 2);
        char* end = nullptr;
        v[i] = static_cast<unsigned>(std::strtoul(part.c_str(), &end, 16));
        // The conversion stops at the first character that is not a hex digit, so a pair such as
        // "1g" leaves `end` short of the terminator and is refused.
        if (*end) return false;
    }
    c = Color{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

}  // namespace

bool jsonInt(const nlohmann::json& j, int& out) {
    // Unsigned values are compared as such, because one above the signed 64-bit range could turn
    // negative when read as int64 and pass the check below. A number written with a fraction, even
    // 3.0, is not an integer here.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) return false;
    } else if (!j.is_number_integer() || j.get<std::int64_t>() < INT_MIN || j.get<std::int64_t>() > INT_MAX) {
        return false;
    }
    out = j.get<int>();
    return true;
}

bool jsonFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Written as a negated comparison so that NaN fails too. The check comes before the cast,
    // since a double beyond float's range cannot be converted meaningfully.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

// `out` needs room for maxN floats. Entries past the array's length are left alone, which lets the
// caller preset defaults, and a bad item may leave the earlier ones already written.
bool jsonFloats(const nlohmann::json& j, size_t minN, size_t maxN, float* out) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) return false;
    for (size_t i = 0; i < j.size(); ++i)
        if (!jsonFloat(j[i], out[i])) return false;
    return true;
}

// The field's type decides what is accepted, not the JSON's. `resolver` is only passed along, for
// the kinds written as text that refer to something else.
bool jsonToValue(const FieldType& type, const nlohmann::json& j, Value& out, std::string& error,
                 RefResolver* resolver) {
    auto fail = [&] {
        error = "expected " + describe(type) + ", got " + shown(j);
        return false;
    };
    switch (type.kind) {
        case Kind::Bool:
            if (!j.is_boolean()) return fail();
            out = j.get<bool>();
            return true;
        case Kind::Int: {
            int v;
            if (!jsonInt(j, v)) {
                // An integer that is merely too big, such as 3000000000, gets a message naming the
                // range; 2.5 or a string gets the general one.
                if (!j.is_number_integer()) return fail();
                error = "expected an integer from " + std::to_string(INT_MIN) + " to " +
                        std::to_string(INT_MAX) + ", got " + shown(j);
                return false;
            }
            out = v;
            return true;
        }
        case Kind::Float: {
            float v;
            if (!jsonFloat(j, v)) return fail();
            out = v;
            return true;
        }
        case Kind::String:
            if (!j.is_string()) return fail();
            out = j.get<std::string>();
            return true;
        case Kind::Vec2: {
            float v[2];
            if (!jsonFloats(j, 2, 2, v)) return fail();
            out = Vec2(v[0], v[1]);
            return true;
        }
        case Kind::Vec3:
        case Kind::Rotation: {
            float v[3];
            if (!jsonFloats(j, 3, 3, v)) return fail();
            if (type.kind == Kind::Vec3)
                out = Vec3(v[0], v[1], v[2]);
            else
                out = fromEuler(Vec3(v[0], v[1], v[2]));
            return true;
        }
        case Kind::Color: {
            Color c;
            // The preset alpha of 1 stays when only three numbers are given.
            float v[4] = {1, 1, 1, 1};
            if (j.is_string() && hexColor(j.get<std::string>(), c))
                out = c;
            else if (jsonFloats(j, 3, 4, v))
                out = Color{v[0], v[1], v[2], v[3]};
            else
                return fail();
            return true;
        }
        case Kind::Object:
        case Kind::Component:
        case Kind::Asset:
            // Null clears a reference; otherwise the text form is parsed just as it is elsewhere
            // for these kinds.
            if (j.is_null()) {
                if (type.kind == Kind::Object)
                    out = ObjectRefValue{};
                else if (type.kind == Kind::Component)
                    out = ComponentRefValue{};
                else
                    out = AssetValue{};
                return true;
            }
            if (!j.is_string()) return fail();
            return parseText(type, j.get<std::string>(), out, error, resolver);
        case Kind::List: {
            if (!j.is_array()) return fail();
            ValueList list;
            for (size_t i = 0; i < j.size(); ++i) {
                Value v;
                if (!jsonToValue(*type.element, j[i], v, error, resolver)) {
                    // Each level of nesting adds its own prefix, as in "item 2: item 0: expected
                    // ...". The list reaches `out` only once all items have converted.
                    error = "item " + std::to_string(i) + ": " + error;
                    return false;
                }
                list.push_back(std::move(v));
            }
            out = std::move(list);
            return true;
        }
    }
    return fail();
}

bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, std::string& error) {
    // The temporary file sits in the same folder, hence normally on the same file system, as
    // rename() needs to swap it in whole. Readers see either the old contents or the new.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        // A write may take only part of the text, so the next one continues from `done`; an
        // interrupted one is repeated.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    // The contents must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close() comes first in the expression so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), file.c_str()) != 0) {
        error = file.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // By now the new file is in place, so failing to open or sync the folder does not turn the
    // result into an error.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
