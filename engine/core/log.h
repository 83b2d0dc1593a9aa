#pragma once
// The engine log: diagnostic lines for developers and tests, never shown to the player.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warn(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    // Sinks receive every line; the returned id removes one again.
    static int addSink(Sink sink);
    static void removeSink(int id);
    // Where the standard streams get lines: stderr by default; with echo, stdout as "log: TEXT".
    static void setEcho(bool echoToStdout);
    static void setQuiet(bool quiet);
    // Appends every line to a file (empty path: none).
    static void setFile(const std::string& path);
};

// Collects the lines written while it lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view line) const;
    bool containsSubstring(std::string_view part) const;

  private:
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace engine
