#include "engine/render/window.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>
#include <string_view>

#include "engine/core/log.h"

namespace engine {

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    if (options.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL quietly falls back to drawing offscreen; a player would see nothing.
    if (!options.offscreen && std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display to open a window on";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    std::unique_ptr<Window> w(new Window());
    w->offscreen_ = options.offscreen;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A 32-bit depth buffer keeps ground and what lies on it apart out to the far plane (with the
    // renderer's reversed depth); drivers without one get the common 24 bits.
    for (int depthBits : {32, 24}) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, depthBits == 32 ? 0 : 8);
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
        if (w->window_) break;
    }
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    Log::info(std::string("window: SDL video driver ") + SDL_GetCurrentVideoDriver() + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    w->setVsync(options.vsync);
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

// The size of the EGL surface being drawn into, when the current context is EGL's (offscreen,
// Wayland, X11 through EGL).
bool eglSurfaceSize(int& w, int& h) {
    if (!epoxy_has_egl() || eglGetCurrentContext() == EGL_NO_CONTEXT) return false;
    EGLint ew = 0, eh = 0;
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (surface == EGL_NO_SURFACE || !eglQuerySurface(display, surface, EGL_WIDTH, &ew) ||
        !eglQuerySurface(display, surface, EGL_HEIGHT, &eh))
        return false;
    w = ew;
    h = eh;
    return true;
}

// The size of the GLX drawable being drawn into, on X11 without EGL. The functions are asked of
// SDL's GL library, so nothing is loaded that the window does not use.
bool glxDrawableSize(int& w, int& h) {
    if (std::strcmp(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "", "x11") != 0) return false;
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using QueryDrawable = void (*)(void*, unsigned long, int, unsigned int*);
    static const auto display =
        reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    static const auto drawable =
        reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    static const auto query = reinterpret_cast<QueryDrawable>(SDL_GL_GetProcAddress("glXQueryDrawable"));
    if (!display || !drawable || !query) return false;
    void* dpy = display();
    const unsigned long current = drawable();
    if (!dpy || !current) return false;
    constexpr int kGlxWidth = 0x801D, kGlxHeight = 0x801E;
    unsigned int gw = 0, gh = 0;
    query(dpy, current, kGlxWidth, &gw);
    query(dpy, current, kGlxHeight, &gh);
    if (gw == 0 || gh == 0) return false;
    w = static_cast<int>(gw);
    h = static_cast<int>(gh);
    return true;
}

}  // namespace

void Window::drawableSize(int& w, int& h) const {
    // The window system's report can run ahead of the surface (a switch to fullscreen is reported
    // at the desktop's size before the window has it) or fall behind it; a frame drawn at the
    // reported size then shows only in part. The surface GL draws into is what counts.
    if (eglSurfaceSize(w, h) || glxDrawableSize(w, h)) return;
    SDL_GL_GetDrawableSize(window_, &w, &h);
}

int Window::width() const {
    int w = 0, h = 0;
    drawableSize(w, h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    drawableSize(w, h);
    return h;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

bool Window::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::setFullscreen(bool on) {
    if (offscreen_) return;
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::setWindowedSize(int width, int height) {
    if (offscreen_ || width <= 0 || height <= 0) return;
    int w = 0, h = 0;
    windowedSize(w, h);
    if (w == width && h == height) return;
    SDL_SetWindowSize(window_, width, height);
    if (!isFullscreen()) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Window::windowedSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void Window::setVsync(bool on) {
    vsync_ = on && !offscreen_;
    // Adaptive vsync where the driver has it, plain vsync otherwise. Offscreen frames are shown
    // to no one and wait for nothing.
    if (vsync_ && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!vsync_) SDL_GL_SetSwapInterval(0);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
    // The offscreen driver's swap shows nothing and waits for nothing. A flush alone lets the
    // software driver queue frame after frame whenever the game makes them faster than it draws
    // them (level selection passed 300 MB in two seconds), so each frame is finished here, as a
    // window's swap would.
    if (offscreen_) glFinish();
}

}  // namespace engine
