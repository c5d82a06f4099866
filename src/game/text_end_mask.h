// The level loader finds where an object's text ends sixteen bytes at a time: one mask
// whose bit i is set when byte i ends a text (a zero byte, LF or CR).
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tromml::game {

inline constexpr std::size_t kTextEndMaskBytes = 16;

constexpr bool isTextEnd(std::uint8_t byte) { return byte == 0 || byte == '\n' || byte == '\r'; }

// The mask of the 16 bytes from `bytes`, byte by byte: the same on every machine.
inline std::uint32_t textEndMaskPortable(const std::uint8_t* bytes) {
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < kTextEndMaskBytes; ++i) {
    if (isTextEnd(bytes[i])) mask |= std::uint32_t{1} << i;
  }
  return mask;
}

#if defined(__SSE2__)
// The same mask from three vector compares (every x86-64 has them).
inline std::uint32_t textEndMask(const std::uint8_t* bytes) {
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i zeros = _mm_cmpeq_epi8(chunk, _mm_setzero_si128());
  const __m128i lineFeeds = _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'));
  const __m128i returns = _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r'));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(zeros, lineFeeds), returns)));
}
#else
inline std::uint32_t textEndMask(const std::uint8_t* bytes) { return textEndMaskPortable(bytes); }
#endif

}  // namespace tromml::game
