/*
 * Runs the frame that the backends fill in: render() lets the painters add to the 2D list, has the
 * backend draw, hands the picture to waiting captures and then presents. A screenshot is a capture
 * whose callback writes a file, so its outcome is known only once a later render() has drawn.
 */
#include "engine/render/renderer.h"

#include <chrono>
#include <ctime>

#include "engine/core/game.h"
#include "engine/core/log.h"

namespace engine {

Renderer* Renderer::of(const Game& game) {
    return game.subsystem<Renderer>();
}

void Renderer::setSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

bool Renderer::requestCapture(std::function<void(const Image&)> done) {
    if (!drawsPictures()) return false;
    captures_.push_back(std::move(done));
    return true;
}

bool Renderer::requestScreenshot(const std::filesystem::path& file, ScreenshotDone done) {
    if (!drawsPictures()) {
        Log::error("screenshot " + file.string() + ": nothing is drawn in a headless run");
        return false;
    }
    // Runs later, from render(), so it holds its own copies of the path and callback.
    // symlink_status looks at a link itself, so even a link that points nowhere counts as a file
    // in the way.
    return requestCapture([file, done = std::move(done)](const Image& img) {
        std::string error;
        std::error_code ec;
        if (img.empty())
            error = file.string() + ": the finished frame could not be read back";
        else if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)) &&
                 !Image::madeBy(file, kScreenshotMaker))
            error = file.string() + ": a file that is not a screenshot is there; it is left as it is";
        else if (img.writePng(file, error, kScreenshotMaker))
            Log::info("screenshot saved: " + file.string());
        if (!error.empty()) Log::error("screenshot " + error);
        if (done) done(error);
    });
}

void Renderer::screenshotAfterFrames(const std::filesystem::path& file, long long frames) {
    finalShot_ = file;
    // At least 1, which means the next drawn frame; zero or below means no shot is pending.
    finalShotIn_ = std::max(frames, 1LL);
}

std::filesystem::path Renderer::newScreenshotPath(const std::filesystem::path& dataDir) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path dir = dataDir / "screenshots";
    std::filesystem::path file = dir / ("screenshot-" + std::string(stamp) + ".png");
    // Shots within the same second get -2, -3 and so on.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = dir / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return file;
}

bool Renderer::screenshotPath(const std::filesystem::path& dataDir, const std::string& name,
                              std::filesystem::path& out, std::string& error) {
    const std::filesystem::path given(name);
    // A name ending in a slash, such as "shots/", has no file name and is refused too.
    if (given.empty() || !given.has_filename()) {
        error = "\"" + name + "\": expected a file name";
        return false;
    }
    if (given.is_absolute()) {
        out = given;
        return true;
    }
    // Compares whole path parts, so "a..b.png" passes while "a/../b.png" does not.
    for (const auto& part : given)
        if (part == "..") {
            error = "\"" + name + "\": a relative name stays inside the screenshots folder (no \"..\")";
            return false;
        }
    out = dataDir / "screenshots" / given;
    return true;
}

int Renderer::addPainter(Painter painter) {
    painters_.emplace_back(nextPainter_, std::move(painter));
    // Ids count upwards and are not handed out again after a removal.
    return nextPainter_++;
}

void Renderer::removePainter(int id) {
    std::erase_if(painters_, [id](const auto& p) { return p.first == id; });
}

void Renderer::render(Scene& scene) {
    // Undrawn frames do not advance the final shot's countdown, and captures already asked for
    // stay queued.
    if (!drawing_) {
        drawList_.clear();
        return;
    }
    // Comes before drawing, so the request is served by this very frame.
    if (finalShotIn_ > 0 && --finalShotIn_ == 0) {
        finalShotError_.clear();
        requestScreenshot(finalShot_, [this](const std::string& error) { finalShotError_ = error; });
        scene.game().quit();
    }
    for (auto& [id, paint] : painters_) paint(drawList_);
    // A waiting capture makes the backend draw even when the screen is already up to date.
    const bool drawn = drawFrame(scene, !captures_.empty());
    drawList_.clear();
    if (!captures_.empty()) {
        Image frame;
        bool ok = readFrame(frame);
        // The queue is emptied before the callbacks run, so a capture requested inside one waits
        // for the next drawn frame.
        auto pending = std::move(captures_);
        captures_.clear();
        // Drops whatever a failed read left behind; callbacks recognise failure by the empty
        // image.
        if (!ok) frame = Image();
        for (auto& done : pending) done(frame);
    }
    // Comes after the read, which needs the frame still in the back buffer.
    if (drawn) present();
}

}  // namespace engine
