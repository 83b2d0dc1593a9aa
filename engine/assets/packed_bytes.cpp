/*
 * Wraps zlib for small binary data: packing returns an empty vector on failure, and unpacking
 * inflates into a buffer sized beforehand, accepting the stream only if it ends exactly at that
 * size.
 */
#include "engine/assets/packed_bytes.h"

#include <zlib.h>

namespace engine {

std::vector<std::uint8_t> packBytes(std::span<const std::uint8_t> bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) !=
        Z_OK)
        return {};
    out.resize(size);
    return out;
}

bool unpackBytes(std::span<const std::uint8_t> packed, std::size_t length, std::vector<std::uint8_t>& out,
                 std::string& error) {
    out.assign(length, 0);
    // One byte of room past the length: a stream that fills it says more than it should.
    std::vector<std::uint8_t> spare(1);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        error = "cannot unpack";
        return false;
    }
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(length);
    int status = inflate(&z, Z_FINISH);
    // An exact fit can also stop here, with the buffer full but the stream's end still unread. The
    // extra byte lets inflate reach that end: for a length of 10, a matching stream leaves
    // total_out at 10, a longer one makes it 11.
    if (status == Z_BUF_ERROR && z.avail_out == 0) {
        z.next_out = spare.data();
        z.avail_out = 1;
        status = inflate(&z, Z_FINISH);
    }
    // avail_in must be 0 too, so bytes after the stream's end are refused.
    const bool whole = status == Z_STREAM_END && z.total_out == length && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) {
        error = status == Z_DATA_ERROR ? "packed bytes that do not unpack" : "packed bytes of another length";
        return false;
    }
    return true;
}

}  // namespace engine
