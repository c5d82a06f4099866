// The WAVE check the sound loader runs before a file reaches the sound device: the RIFF
// chunk walk, the format chunk and the data chunk are checked against the file's real size,
// then SDL decodes the file once from memory to be sure the device can play it.
#include "platform/wave.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <optional>

#include "platform/little_endian.h"

namespace tromml::platform {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint32_t kPcm = 0x0001;
constexpr std::uint32_t kMsAdpcm = 0x0002;
constexpr std::uint32_t kFloat = 0x0003;
constexpr std::uint32_t kALaw = 0x0006;
constexpr std::uint32_t kMuLaw = 0x0007;
constexpr std::uint32_t kImaAdpcm = 0x0011;
constexpr std::uint32_t kExtensible = 0xFFFE;

constexpr std::uint32_t kMaxChannels = 8;
constexpr std::uint32_t kMaxSampleRate = 384000;

// The fixed tail of the sub-format GUID in an extensible format chunk.
constexpr std::array<std::uint8_t, 14> kSubFormatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool hasTag(Bytes bytes, std::size_t at, const char* tag) { return std::memcmp(bytes.data() + at, tag, 4) == 0; }

// The encoding a format chunk names; for an extensible chunk, the one its sub-format names.
std::optional<std::uint32_t> encodingOf(Bytes fmt) {
  const std::uint32_t tag = readLe16(fmt, 0);
  if (tag != kExtensible) return tag;
  // cbSize (22), valid bits, channel mask, then the sub-format GUID.
  if (fmt.size() < 40 || readLe16(fmt, 16) < 22) return std::nullopt;
  if (!std::equal(kSubFormatTail.begin(), kSubFormatTail.end(), fmt.begin() + 26)) return std::nullopt;
  const std::uint32_t sub = readLe32(fmt, 24);
  if (sub != kPcm && sub != kFloat) return std::nullopt;
  return sub;
}

bool formatSane(Bytes fmt) {
  if (fmt.size() < 16) return false;
  const std::optional<std::uint32_t> encoding = encodingOf(fmt);
  const std::uint32_t channels = readLe16(fmt, 2);
  const std::uint32_t rate = readLe32(fmt, 4);
  const std::uint32_t blockAlign = readLe16(fmt, 12);
  const std::uint32_t bits = readLe16(fmt, 14);
  if (!encoding || channels < 1 || channels > kMaxChannels || rate < 1 || rate > kMaxSampleRate || blockAlign == 0) {
    return false;
  }
  bool bitsKnown = false;
  switch (*encoding) {
    case kPcm:
      bitsKnown = bits == 8 || bits == 16 || bits == 24 || bits == 32;
      break;
    case kFloat:
      bitsKnown = bits == 32 || bits == 64;
      break;
    case kALaw:
    case kMuLaw:
      bitsKnown = bits == 8;
      break;
    case kMsAdpcm:
    case kImaAdpcm:
      return bits == 4;  // block sizes vary by encoder; SDL checks them
    default:
      return false;
  }
  return bitsKnown && blockAlign == channels * (bits / 8);
}

// Walks the chunks after "WAVE". Every chunk must lie inside the file; the pad byte after
// an odd-sized last chunk may be missing.
bool chunksSane(Bytes bytes) {
  constexpr std::size_t kFirstChunk = 12;
  bool formatFound = false;
  bool dataFound = false;
  std::size_t at = kFirstChunk;
  while (bytes.size() - at >= 8) {
    const std::uint64_t size = readLe32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (size > bytes.size() - body) return false;
    const Bytes chunk = bytes.subspan(body, static_cast<std::size_t>(size));
    if (hasTag(bytes, at, "fmt ") && !formatFound) {
      if (!formatSane(chunk)) return false;
      formatFound = true;
    } else if (hasTag(bytes, at, "data")) {
      dataFound = true;
    }
    const std::uint64_t next = body + size + (size & 1);
    if (next >= bytes.size()) break;
    at = static_cast<std::size_t>(next);
  }
  return formatFound && dataFound;
}

// SDL's own loader, run from memory without touching the audio device: the size of the
// samples it decodes, converted to the mixer's rate and format; nothing when it cannot.
std::optional<std::int64_t> sdlDecodedMixedSize(Bytes bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) return std::nullopt;
  SDL_AudioSpec spec;
  SDL_zero(spec);
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(stream, 1, &spec, &samples, &length) == nullptr) return std::nullopt;
  SDL_FreeWAV(samples);
  const std::int64_t frameBytes = std::int64_t{spec.channels} * (SDL_AUDIO_BITSIZE(spec.format) / 8);
  if (frameBytes <= 0 || spec.freq <= 0) return std::nullopt;
  const std::int64_t frames = length / frameBytes;
  return (frames * kMixedSampleRate + spec.freq - 1) / spec.freq * kMixedBytesPerFrame;
}

}  // namespace

std::optional<std::int64_t> mixedSizeOfWave(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || !hasTag(bytes, 0, "RIFF") || !hasTag(bytes, 8, "WAVE") || !chunksSane(bytes)) {
    return std::nullopt;
  }
  return sdlDecodedMixedSize(bytes);
}

bool isPlayableWave(std::span<const std::uint8_t> bytes) { return mixedSizeOfWave(bytes).has_value(); }

}  // namespace tromml::platform
