/*
 * Sends each log line to a standard stream, to an optional file and then to the registered sinks,
 * all held in one shared state. LogCapture is such a sink, registered for the length of its own
 * life.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool echo = false;
    bool quiet = false;
    std::FILE* file = nullptr;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    std::string line(text);
    // Echo takes precedence over quiet. Without echo, quiet holds back only Info lines from
    // stderr; the file and the sinks still get them.
    if (s.echo) {
        std::fprintf(stdout, "log: %s\n", line.c_str());
        std::fflush(stdout);
    } else if (!s.quiet || level != LogLevel::Info) {
        std::fprintf(stderr, "%s%s\n", prefix(level), line.c_str());
    }
    if (s.file) {
        std::fprintf(s.file, "%s%s\n", prefix(level), line.c_str());
        // Flushed after each line so that the file is up to date even if the program then crashes.
        std::fflush(s.file);
    }
    // A sink may remove itself while running, so walk a copy of the ids.
    std::vector<int> ids;
    for (auto& [id, sink] : s.sinks) ids.push_back(id);
    for (int id : ids) {
        // Each id is looked up again because an earlier sink may have removed it. A sink added
        // during this pass first receives the next line.
        auto it = s.sinks.find(id);
        if (it != s.sinks.end()) it->second(level, line);
    }
}

int Log::addSink(Sink sink) {
    LogState& s = state();
    // Ids are not reused, so removing an old one twice cannot hit a newer sink.
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    state().sinks.erase(id);
}
void Log::setEcho(bool echoToStdout) {
    state().echo = echoToStdout;
}
void Log::setQuiet(bool quiet) {
    state().quiet = quiet;
}

void Log::setFile(const std::string& path) {
    LogState& s = state();
    if (s.file) std::fclose(s.file);
    // If the file cannot be opened the pointer is null, and file output simply stays off.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why a capture cannot be copied and must
    // unregister in its destructor.
    id_ = Log::addSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::removeSink(id_);
}

bool LogCapture::contains(std::string_view line) const {
    for (const auto& l : lines_)
        if (l == line) return true;
    return false;
}

bool LogCapture::containsSubstring(std::string_view part) const {
    for (const auto& l : lines_)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace engine
