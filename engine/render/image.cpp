/*
 * Keeps a picture as a flat array of RGBA bytes, four to a pixel, row after row, and reads and
 * writes it as PNG. Files are decoded and encoded in memory, so the file helpers see only whole
 * byte strings. A written picture can carry its maker's name in a text chunk at a fixed place,
 * straight after the header, and the later check for that name relies on finding it exactly there.
 * Failed reads and writes return false with a reason that starts with the file's path.
 */
#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/assets/game_file.h"
#include "engine/assets/json_file.h"

namespace engine {
namespace {
// Clamps first, then adds a half so that the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128,
// and 1.7 gives 255.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The signature and the header chunk (length, type, 13 bytes, checksum).
constexpr size_t kPngHeaderEnd = 8 + 4 + 4 + 13 + 4;

// PNG's checksum, worked out bit by bit without a table. Negating the low bit gives a mask of all
// ones or all zeros, which applies the polynomial without a branch.
std::uint32_t crc32(const std::string& bytes, size_t from) {
    std::uint32_t crc = 0xffffffffu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= static_cast<unsigned char>(bytes[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

void appendBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}

// The text chunk that names the maker: "Software", a zero byte, the name.
std::string makerChunk(const std::string& maker) {
    std::string chunk = "tEXtSoftware";
    chunk += '\0';
    chunk += maker;
    std::string out;
    // PNG counts only a chunk's data in its length, so the four letters of the type come off: a
    // five-letter maker gives 8 + 1 + 5 = 14. The checksum below does cover the type, but not the
    // length.
    appendBigEndian(out, static_cast<std::uint32_t>(chunk.size() - 4));
    out += chunk;
    appendBigEndian(out, crc32(chunk, 0));
    return out;
}
}  // namespace

// Negative sizes become 0. The width is widened before multiplying, so the byte count of a large
// picture does not overflow an int.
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

// Reading outside the picture gives a default Pixel, and writing outside it does nothing, so
// callers may run over the edges.
Pixel Image::pixel(int x, int y) const {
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
    // Swaps rows from the outside in; with an odd height the middle row stays: of five rows, 0
    // trades with 4 and 1 with 3.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = &bytes_[y * row];
        std::uint8_t* b = &bytes_[(height_ - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

// Each new pixel is the mean of a 2 x 2 block. An odd last column or row is left out (width 5
// gives 2, from columns 0 to 3), while a side of 1 stays 1 and its single line is read twice.
Image Image::halved() const {
    Image out(std::max(1, width_ / 2), std::max(1, height_ / 2));
    for (int y = 0; y < out.height_; ++y) {
        const int y0 = std::min(2 * y, height_ - 1), y1 = std::min(2 * y + 1, height_ - 1);
        for (int x = 0; x < out.width_; ++x) {
            const int x0 = std::min(2 * x, width_ - 1), x1 = std::min(2 * x + 1, width_ - 1);
            const std::uint8_t* p[4] = {&bytes_[(static_cast<size_t>(y0) * width_ + x0) * 4],
                                        &bytes_[(static_cast<size_t>(y0) * width_ + x1) * 4],
                                        &bytes_[(static_cast<size_t>(y1) * width_ + x0) * 4],
                                        &bytes_[(static_cast<size_t>(y1) * width_ + x1) * 4]};
            std::uint8_t* q = &out.bytes_[(static_cast<size_t>(y) * out.width_ + x) * 4];
            // Adding 2 before dividing by 4 rounds to nearest: 0, 0, 1 and 1 give 1, not 0.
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
    // Asks for four channels whatever the file holds, so the copy below can count on w * h * 4
    // bytes.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(data.data()),
                                                  static_cast<int>(data.size()), &w, &h, &channels, 4);
    if (!pixels) {
        error = file.string() + ": not a readable image (" + stbi_failure_reason() + ")";
        return false;
    }
    // Built aside and moved at the end, so `out` keeps its old picture when reading fails.
    Image img;
    img.width_ = w;
    img.height_ = h;
    img.bytes_.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    out = std::move(img);
    return true;
}

bool Image::writePng(const std::filesystem::path& file, std::string& error, const std::string& maker) const {
    if (empty()) {
        error = file.string() + ": the picture is empty";
        return false;
    }
    std::string png;
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width_, height_, 4, bytes_.data(), width_ * 4) ||
        png.size() < kPngHeaderEnd) {
        error = file.string() + ": cannot be encoded";
        return false;
    }
    // The header must stay the first chunk, so the maker goes in right behind it, at byte 33. The
    // size check above ensures that this position exists.
    if (!maker.empty()) png.insert(kPngHeaderEnd, makerChunk(maker));
    std::error_code ec;
    // An error here is not reported by itself; the write that follows decides the result.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string why;
    if (!writeFileAtomically(file, png, why)) {
        error = file.string() + ": cannot be written (" + why + ")";
        return false;
    }
    return true;
}

bool Image::madeBy(const std::filesystem::path& file, const std::string& maker) {
    std::error_code ec;
    // A link, a device or a FIFO is nobody's picture (and opening a FIFO would block).
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) return false;
    const std::string expected = makerChunk(maker);
    std::string head(kPngHeaderEnd + expected.size(), '\0');
    std::ifstream in(file, std::ios::binary);
    if (!in.read(head.data(), static_cast<std::streamsize>(head.size()))) return false;
    // The expected chunk includes its length and checksum, so a longer name that merely starts
    // with `maker` does not match.
    return std::memcmp(head.data(), kPngSignature, sizeof kPngSignature) == 0 &&
           head.compare(kPngHeaderEnd, expected.size(), expected) == 0;
}

}  // namespace engine
