#pragma once
// What the game asks of the device: quitting, links, reachability, frame rate, screen sleep.

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace engine {

class Game;

class Application {
  public:
    explicit Application(Game& game) : game_(game) {}
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void quit();
    // Opens an http:// or https:// address in the system browser, started without a shell.
    // Anything else is refused with a log line, and so is a link asked for within a second (of
    // real time) of the last one opened: a button held down, or a script calling it in a loop,
    // would otherwise start a browser for every call. Returns whether the opener was started.
    bool openLink(const std::string& url);
    static constexpr double kLinkIntervalSeconds = 1;
    // Replaces how links are opened (tests record them instead of starting a browser).
    void setLinkOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }
    static bool isWebLink(const std::string& url);

    // Device internet reachability; a setting the console and tests can switch.
    bool online() const { return online_; }
    void setOnline(bool online) { online_ = online; }

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // The refresh rate of the display the game's window is on; 0 when nothing is shown (headless
    // and offscreen runs).
    int displayFrameRate() const { return displayFrameRate_; }
    void setDisplayFrameRate(int fps) { displayFrameRate_ = fps; }
    // The fastest the game loop runs: the target, but never faster than the display (a window
    // whose swap does not wait for it would draw the menus hundreds of times a second); 0: as
    // fast as it can.
    int frameRateCap() const;
    bool screenNeverSleeps() const { return neverSleep_; }
    void setScreenNeverSleeps(bool never) { neverSleep_ = never; }

  private:
    void reapOpeners(bool wait);

    Game& game_;
    std::vector<pid_t> openers_;
    std::function<bool(const std::string&)> opener_;
    double lastLinkAt_ = -kLinkIntervalSeconds;
    bool online_ = true;
    int targetFrameRate_ = -1;  // -1: as fast as the display allows
    int displayFrameRate_ = 0;
    bool neverSleep_ = false;
};

}  // namespace engine
