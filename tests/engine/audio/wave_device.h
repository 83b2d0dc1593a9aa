#pragma once
// OpenAL's wave-file writer stands in for a sound card in the device tests: whatever the game
// sends to the device lands in a file the test then reads back and measures. OpenAL reads its
// configuration once, on first use, so this is set before anything in the program opens it.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace audio_test {

inline const std::filesystem::path& waveFile() {
    // The folder goes when the program ends.
    struct Folder {
        std::filesystem::path path;
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder dir{std::filesystem::temp_directory_path() /
                            ("sniper-wave-" + std::to_string(getpid()))};
    static const std::filesystem::path file = [] {
        std::filesystem::create_directories(dir.path);
        std::ofstream(dir.path / "alsoft.conf") << "[general]\ndrivers = wave\nsample-type = float32\n"
                                                   "[wave]\nfile = "
                                                << (dir.path / "out.wav").string() << "\n";
        setenv("ALSOFT_CONF", (dir.path / "alsoft.conf").c_str(), 1);
        unsetenv("ALSOFT_DRIVERS");
        return dir.path / "out.wav";
    }();
    return file;
}

// Set while the program starts, before any test can open a device.
inline const bool kWaveDevice = !waveFile().empty();

struct Wave {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;  // interleaved, full scale = 1
};

// Reads the 16-bit or float wave file OpenAL wrote; empty when there is none.
inline Wave readWave(const std::filesystem::path& path) {
    Wave w;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                          static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) {
        return static_cast<std::uint32_t>(u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16);
    };
    int format = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.data() + at, 4);
        size_t size = u32(at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            format = u16(body);
            w.channels = u16(body + 2);
            w.rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE) format = u16(body + 24);  // the extensible form names its sub-format
        } else if (id == "data") {
            // Written while playing: a file cut short says nothing of its true length.
            size = std::min(size, bytes.size() - body);
            for (size_t i = body; i + bits / 8 <= body + size; i += static_cast<size_t>(bits / 8)) {
                if (format == 3 && bits == 32) {
                    std::uint32_t u = u32(i);
                    float f;
                    std::memcpy(&f, &u, 4);
                    w.samples.push_back(f);
                } else if (format == 1 && bits == 16) {
                    w.samples.push_back(static_cast<std::int16_t>(u16(i)) / 32768.0f);
                }
            }
        }
        at = body + size + (size & 1);
    }
    return w;
}

}  // namespace audio_test
