#pragma once
// Reading a whole file the game was pointed at (a scene, a script, the preferences), safely:
// only a regular file is read, and only up to a limit, so that a device (/dev/zero), a FIFO or
// an enormous file ends in a clear error instead of a hang or running out of memory.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Preferences and console scripts are small by nature.
inline constexpr std::size_t kSmallFileLimit = std::size_t{4} << 20;
// Scenes, templates, animations, animators, settings and pictures: ours are far smaller.
inline constexpr std::size_t kDataFileLimit = std::size_t{64} << 20;

// The whole file into `out`. False with the reason in `error`: the system's ("No such file or
// directory"), "is a directory", "is not a regular file" or "larger than N MiB".
bool readGameFile(const std::filesystem::path& file, std::size_t limit, std::string& out, std::string& error);

}  // namespace engine
