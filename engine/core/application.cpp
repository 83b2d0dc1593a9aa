#include "engine/core/application.h"

#include <algorithm>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/game.h"
#include "engine/core/log.h"

extern char** environ;

namespace engine {

Application::~Application() {
    reapOpeners(false);
}

void Application::quit() {
    game_.quit();
}

int Application::frameRateCap() const {
    if (targetFrameRate_ <= 0) return std::max(displayFrameRate_, 0);
    return displayFrameRate_ > 0 ? std::min(targetFrameRate_, displayFrameRate_) : targetFrameRate_;
}

void Application::reapOpeners(bool wait) {
    std::erase_if(openers_, [wait](pid_t pid) {
        int status;
        return waitpid(pid, &status, wait ? 0 : WNOHANG) != 0;
    });
}

bool Application::isWebLink(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("http://") || starts("https://"))) return false;
    // Control characters have no place in an address and could confuse the opener.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool Application::openLink(const std::string& url) {
    if (!isWebLink(url)) {
        Log::warn("refused to open a link that is not http or https: " + url);
        return false;
    }
    const double now = game_.clock().realTime();
    // A hair of slack so that sixty frames of 1/60 s make the second.
    if (now - lastLinkAt_ < kLinkIntervalSeconds - 1e-9) {
        Log::warn("a link was opened less than a second ago; not opening " + url);
        return false;
    }
    lastLinkAt_ = now;
    if (opener_) return opener_(url);
    reapOpeners(false);
    // The address goes to the opener as one argument; no shell ever sees it.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Log::warn("could not start xdg-open for " + url);
        return false;
    }
    // Reaped later without blocking a frame; xdg-open itself returns quickly.
    openers_.push_back(pid);
    return true;
}

}  // namespace engine
