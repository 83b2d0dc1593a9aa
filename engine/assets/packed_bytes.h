#pragma once
// Bytes packed smaller (zlib's deflate) and unpacked again, for the game's own binary files. Unpacking
// is bounded: it yields exactly the length the file says it packed, never more, so a hostile file
// cannot make it fill the memory.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

std::vector<std::uint8_t> packBytes(std::span<const std::uint8_t> bytes);
// False, with the reason, unless `packed` unpacks to exactly `length` bytes.
bool unpackBytes(std::span<const std::uint8_t> packed, std::size_t length, std::vector<std::uint8_t>& out,
                 std::string& error);

}  // namespace engine
