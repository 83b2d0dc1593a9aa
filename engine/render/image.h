#pragma once
// An RGBA picture in memory, 8 bits a channel, rows from the top. Textures hold one; screenshots
// are one.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

class Image {
  public:
    Image() = default;
    Image(int width, int height, Pixel fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::uint8_t* data() { return bytes_.data(); }

    // (0, 0) is the top-left pixel; outside the picture reads as transparent black.
    Pixel pixel(int x, int y) const;
    void setPixel(int x, int y, Pixel p);
    // Premultiplies nothing: a straight colour with its coverage as alpha.
    void setPixel(int x, int y, const Color& c);
    // Turns a picture read bottom row first (as GL hands it over) the right way up.
    void flipVertically();
    // The next smaller level of a mipmap chain: half the size (at least 1), each pixel the mean
    // of the two by two it covers (the last row or column counted twice when a side is odd).
    Image halved() const;

    // PNG files. Both give a reason on failure: the file and what went wrong. A picture written
    // with a `maker` names it in the file (a "Software" text entry right after the header), so
    // that madeBy can tell the files of that maker from any other; the file is replaced whole or
    // not at all.
    static bool readPng(const std::filesystem::path& file, Image& out, std::string& error);
    bool writePng(const std::filesystem::path& file, std::string& error, const std::string& maker = {}) const;
    // Whether `file` is a regular file holding a PNG written with `maker`.
    static bool madeBy(const std::filesystem::path& file, const std::string& maker);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
