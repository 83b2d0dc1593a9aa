#pragma once
// The game's window and its OpenGL 3.3 core context, through SDL. With `offscreen` SDL's
// offscreen video driver is used: no display is needed and Mesa draws in software, which is how
// screenshots are taken on machines without a screen.

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Sniper";
    int width = 1280;
    int height = 720;
    bool offscreen = false;
    bool vsync = true;
    bool fullscreen = false;
};

class Window {
  public:
    // Null, with the reason in `error`, when no window or GL context can be had.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    bool offscreen() const { return offscreen_; }
    // The size in pixels of the surface GL draws into, which is what a frame must match; the
    // window system's own report of the window's size can differ from it for a while.
    void drawableSize(int& width, int& height) const;
    int width() const;
    int height() const;
    // The refresh rate of the display the window is on (60 when the display does not say).
    int refreshRate() const;
    bool isFullscreen() const;
    void setFullscreen(bool on);
    // The size of the window when it is not fullscreen, in window points.
    void setWindowedSize(int width, int height);
    void windowedSize(int& width, int& height) const;
    // Waits for the display's refresh before showing a frame (adaptive where the driver has it).
    void setVsync(bool on);
    bool vsync() const { return vsync_; }
    void swap();

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool vsync_ = false;
};

}  // namespace engine
