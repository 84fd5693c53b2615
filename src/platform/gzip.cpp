/*
 * Wraps zlib's deflate and inflate with gzip framing. compress makes one Z_FINISH pass into a
 * buffer sized beforehand. decompress inflates in 16 KiB chunks and gives up at the size limit, or
 * when the input runs out before the stream's end.
 */
#include "platform/gzip.h"

#include <zlib.h>

namespace platform::gzip {

namespace {

// Fifteen picks the largest window, 32 KiB; adding 16 makes zlib write and expect a gzip header
// and trailer instead of zlib's own.
constexpr int kGzipWindowBits = 15 + 16;

}  // namespace

std::string compress(std::string_view data) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8,
                 Z_DEFAULT_STRATEGY);
    // deflateBound gives the most one Z_FINISH pass can produce for this input, so a single
    // deflate call can finish into this buffer.
    std::string output(deflateBound(&stream, static_cast<uLong>(data.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    deflate(&stream, Z_FINISH);
    // total_out trims the buffer to the bytes actually written.
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return output;
}

std::optional<std::string> decompress(std::string_view data, std::size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string output;
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        output.append(chunk, sizeof chunk - stream.avail_out);
        // The check follows the append, so output may pass the limit by less than one chunk before
        // the stream is refused; Z_MEM_ERROR only ends the loop.
        if (output.size() > limit) status = Z_MEM_ERROR;
        // All input is used, output room is left, yet the stream has not ended: the stream is cut
        // short, and this status stops the loop so nothing is returned.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_BUF_ERROR;
    }
    inflateEnd(&stream);
    // Only a stream that reached its end yields data; library errors, the limit and truncation all
    // give nothing.
    if (status != Z_STREAM_END) return std::nullopt;
    return output;
}

}  // namespace platform::gzip
