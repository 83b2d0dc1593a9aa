#pragma once
// The drawing subsystem: each frame it draws every camera's view, then the flat 2D list (overlay
// and UI), hands finished frames to screenshot requests and presents. Two backends: GlRenderer
// draws through OpenGL into a window (real or offscreen); NullRenderer, for headless runs, keeps
// the screen size and draws nothing.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/image.h"

namespace engine {

class Game;

class Renderer : public Subsystem {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    static constexpr float kDefaultAspect = 16.0f / 9.0f;

    // The game's renderer, or null (tests that run without one).
    static Renderer* of(const Game& game);

    // The drawing area in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    float aspect() const {
        return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : kDefaultAspect;
    }

    // Window input positions are in window points; times this they are drawable pixels.
    virtual Vec2 pointerScale() const { return {1, 1}; }

    // This frame's flat drawing, painted over the cameras' views.
    DrawList2D& drawList2D() { return drawList_; }

    // Paints over everything else of the 2D list each frame, last added on top (the in-game
    // console). The returned id removes it again.
    using Painter = std::function<void(DrawList2D&)>;
    int addPainter(Painter painter);
    void removePainter(int id);

    // False for a backend that draws nothing.
    virtual bool drawsPictures() const = 0;

    // How the game's window is shown. Backends without a window keep the mode they are given and
    // show nothing of it.
    struct DisplayMode {
        bool fullscreen = false;
        int width = kDefaultWidth;  // the window's size when not fullscreen
        int height = kDefaultHeight;
        bool vsync = true;
        bool operator==(const DisplayMode&) const = default;
    };
    virtual void setDisplayMode(const DisplayMode& mode) { mode_ = mode; }
    virtual DisplayMode displayMode() const { return mode_; }
    // Told when the player switches fullscreen on or off with the window's own key.
    void onFullscreenSwitched(std::function<void(bool fullscreen)> listener) {
        fullscreenSwitched_ = std::move(listener);
    }

    // Saves the next finished frame as a PNG file, reporting the outcome in the log and to `done`
    // (an empty text on success, else what went wrong). False (and logged) at once when nothing
    // is drawn. A file already at `file` is replaced only when it is a screenshot of the game's
    // own (`prefs.json`, or a picture of the player's, is left as it is and the shot fails).
    using ScreenshotDone = std::function<void(const std::string& error)>;
    bool requestScreenshot(const std::filesystem::path& file, ScreenshotDone done = {});
    // Hands the next finished frame to `done`; an empty image when it could not be read back.
    bool requestCapture(std::function<void(const Image&)> done);
    // After `frames` frames from now, saves that frame to `file` and quits the game.
    void screenshotAfterFrames(const std::filesystem::path& file, long long frames);
    // What went wrong with that last screenshot; empty when it was saved or is still to come.
    const std::string& finalScreenshotError() const { return finalShotError_; }
    // A fresh file name in the data directory's screenshots folder.
    static std::filesystem::path newScreenshotPath(const std::filesystem::path& dataDir);
    // Where a screenshot the player names goes: a relative name into the data directory's
    // screenshots folder (never up out of it, through ".."), an absolute one where it says.
    // False, with the reason, for a name that cannot be a file there.
    static bool screenshotPath(const std::filesystem::path& dataDir, const std::string& name,
                               std::filesystem::path& out, std::string& error);
    // The maker every screenshot names in its file.
    static constexpr const char* kScreenshotMaker = "Sniper";

    // While off, frames are not drawn (a replay running ahead to a moment): the 2D list is
    // dropped, nothing is presented and no screenshot is taken.
    void setDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }

    void render(Scene& scene) final;

  protected:
    void setSize(int width, int height);
    void fullscreenSwitched(bool fullscreen) {
        if (fullscreenSwitched_) fullscreenSwitched_(fullscreen);
    }
    // Draws the cameras and the 2D list into the back buffer and says so; false when the picture
    // on the screen is already this frame's and nothing was drawn. `mustDraw` asks for the back
    // buffer to hold the frame whatever it is (it is about to be read).
    virtual bool drawFrame(Scene& scene, bool mustDraw) = 0;
    // Reads the back buffer, top row first.
    virtual bool readFrame(Image& out) = 0;
    // Shows the frame drawn into the back buffer.
    virtual void present() = 0;

  private:
    DisplayMode mode_;
    std::function<void(bool)> fullscreenSwitched_;
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    DrawList2D drawList_;
    std::vector<std::function<void(const Image&)>> captures_;
    std::vector<std::pair<int, Painter>> painters_;
    int nextPainter_ = 1;
    std::filesystem::path finalShot_;
    long long finalShotIn_ = -1;
    std::string finalShotError_;
    bool drawing_ = true;
};

}  // namespace engine
