/*
 * Wraps zlib so that callers deal only in spans and vectors. Packing asks for a worst-case buffer
 * and finishes in one call, while unpacking goes chunk by chunk because its output size is unknown
 * beforehand. Both sides share one window setting, and each call sets up and ends its own stream,
 * so nothing is kept between calls.
 */
#include "platform/compression.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

namespace tromml::platform {

namespace {

constexpr int kRawDeflateWindowBits = -15;  // negative: no zlib header and trailer
constexpr int kMemoryLevel = 9;
constexpr std::size_t kChunk = 16384;

// The library takes its input through a pointer to bytes it may change; it only reads them.
Bytef* readable(std::span<const std::uint8_t> bytes) {
  return const_cast<Bytef*>(reinterpret_cast<const Bytef*>(bytes.data()));
}

}  // namespace

std::vector<std::uint8_t> packBytes(std::span<const std::uint8_t> bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kRawDeflateWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    return {};
  // deflateBound gives the worst-case size for this stream's settings, so one deflate call with
  // Z_FINISH has room to end; the vector is cut to the real length afterwards.
  std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  stream.next_in = readable(bytes);
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(result == Z_STREAM_END ? stream.total_out : 0);
  deflateEnd(&stream);
  return out;
}

UnpackResult unpackBytes(std::span<const std::uint8_t> packed, std::size_t limit, std::vector<std::uint8_t>& out) {
  out.clear();
  if (packed.size() > std::numeric_limits<uInt>::max()) return UnpackResult::TooLarge;
  z_stream stream{};
  if (inflateInit2(&stream, kRawDeflateWindowBits) != Z_OK) return UnpackResult::Damaged;
  stream.next_in = readable(packed);
  stream.avail_in = static_cast<uInt>(packed.size());
  std::array<std::uint8_t, kChunk> chunk{};
  int result = Z_OK;
  UnpackResult verdict = UnpackResult::Ok;
  while (result == Z_OK) {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    result = inflate(&stream, Z_NO_FLUSH);
    const std::size_t made = chunk.size() - stream.avail_out;
    // Tested before the chunk is appended, so out never passes the limit. With a limit of 20000, a
    // first full chunk of 16384 fits; a second would make 32768 and ends the loop.
    if (out.size() + made > limit) {
      verdict = UnpackResult::TooLarge;
      break;
    }
    out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(made));
  }
  // Input cut short stops the loop with an error code instead of Z_STREAM_END; empty input does
  // too.
  if (verdict == UnpackResult::Ok && (result != Z_STREAM_END || stream.avail_in != 0)) verdict = UnpackResult::Damaged;
  inflateEnd(&stream);
  if (verdict != UnpackResult::Ok) out.clear();
  return verdict;
}

std::uint32_t crc32Of(std::span<const std::uint8_t> bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // zlib takes the length as uInt, so longer input is fed in pieces, each continuing from the
    // CRC so far.
    const std::size_t piece = std::min<std::size_t>(bytes.size() - done, std::numeric_limits<uInt>::max());
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + done), static_cast<uInt>(piece));
    done += piece;
  }
  return static_cast<std::uint32_t>(crc);
}

}  // namespace tromml::platform
