/*
 * Holds a picture as RGBA bytes without row padding, and reads, writes, flips and halves it.
 * bytes_ has width_ * height_ * 4 entries, and pixel (x, y) starts at (y * width_ + x) * 4; every
 * method that changes the size must keep the three fields in step. The PNG functions return false
 * with a reason on failure, and readPng() then leaves its output picture as it was.
 */
#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/assets/game_file.h"

namespace engine {
namespace {
std::uint8_t toByte(float v) {
    // Adding 0.5 rounds to the nearest value: 0.5 becomes 127.5 + 0.5 = 128. Clamping first keeps
    // values outside 0 to 1 from overflowing the byte.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

// Negative sizes count as 0 and give an empty picture.
Image::Image(int width, int height, Pixel fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      bytes_(static_cast<size_t>(width_) * height_ * 4) {
    for (size_t i = 0; i < bytes_.size(); i += 4) {
        bytes_[i] = fill.r;
        bytes_[i + 1] = fill.g;
        bytes_[i + 2] = fill.b;
        bytes_[i + 3] = fill.a;
    }
}

Pixel Image::pixel(int x, int y) const {
    // Reading outside the picture gives a default Pixel, and setPixel() ignores such positions, so
    // callers may draw across the edges.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Pixel c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::setPixel(int x, int y, const Color& c) {
    setPixel(x, y, Pixel{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)});
}

void Image::flipVertically() {
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Stopping halfway matters, as going on would swap the rows back. With an odd height the
    // middle row stays in place.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = &bytes_[y * row];
        std::uint8_t* b = &bytes_[(height_ - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

Image Image::halved() const {
    Image out(std::max(1, width_ / 2), std::max(1, height_ / 2));
    for (int y = 0; y < out.height_; ++y) {
        // Each result pixel averages a 2 by 2 block, so a width of 5 becomes 2 and the last column
        // is unused. A side of length 1 stays 1, and the clamp then reads its single row or column
        // twice. Adding 2 before the division by 4 rounds to nearest.
        const int y0 = std::min(2 * y, height_ - 1), y1 = std::min(2 * y + 1, height_ - 1);
        for (int x = 0; x < out.width_; ++x) {
            const int x0 = std::min(2 * x, width_ - 1), x1 = std::min(2 * x + 1, width_ - 1);
            const std::uint8_t* p[4] = {&bytes_[(static_cast<size_t>(y0) * width_ + x0) * 4],
                                        &bytes_[(static_cast<size_t>(y0) * width_ + x1) * 4],
                                        &bytes_[(static_cast<size_t>(y1) * width_ + x0) * 4],
                                        &bytes_[(static_cast<size_t>(y1) * width_ + x1) * 4]};
            std::uint8_t* q = &out.bytes_[(static_cast<size_t>(y) * out.width_ + x) * 4];
            for (int c = 0; c < 4; ++c)
                q[c] = static_cast<std::uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
        }
    }
    return out;
}

bool Image::readPng(const std::filesystem::path& file, Image& out, std::string& error) {
    std::string data;
    if (!readGameFile(file, kDataFileLimit, data, error)) {
        error = file.string() + ": cannot be read (" + error + ")";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The last argument makes the decoder deliver four channels whatever the file holds;
    // `channels` receives the file's own count.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(data.data()),
                                                  static_cast<int>(data.size()), &w, &h, &channels, 4);
    if (!pixels) {
        error = file.string() + ": not a readable image (" + stbi_failure_reason() + ")";
        return false;
    }
    Image img;
    img.width_ = w;
    img.height_ = h;
    img.bytes_.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    out = std::move(img);
    return true;
}

bool Image::writePng(const std::filesystem::path& file, std::string& error) const {
    if (empty()) {
        error = file.string() + ": the picture is empty";
        return false;
    }
    std::error_code ec;
    // The result is not checked here, because a missing directory makes the write below fail.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written next to the target and renamed, so a reader never sees half a file.
    std::filesystem::path tmp = file;
    tmp += ".part";
    if (!stbi_write_png(tmp.c_str(), width_, height_, 4, bytes_.data(), width_ * 4)) {
        std::filesystem::remove(tmp, ec);
        error = file.string() + ": cannot be written";
        return false;
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = file.string() + ": cannot be written (" + ec.message() + ")";
        // remove() overwrites ec, so the message has to be taken from it first.
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
