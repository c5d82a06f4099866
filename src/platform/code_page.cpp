// UTF-8 <-> 8-bit code page conversion; see code_page.h.
#include "platform/code_page.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tromml::platform {

namespace {

// The characters of the bytes 0x80-0x9F. The five bytes without a character of their own
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control code of the same number, so they
// survive a round trip.
constexpr std::array<char32_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

constexpr char kUnknown = '?';

char32_t characterOfByte(std::uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControlRange[byte - 0x80];
  return byte;
}

// The code-page byte of a character, or "?" when it has none.
char byteOfCharacter(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<char>(character);
  for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
    if (kHighControlRange[i] == character) return static_cast<char>(0x80 + i);
  }
  return kUnknown;
}

bool isContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

struct DecodedCharacter {
  char32_t character = 0;
  std::size_t length = 1;  // bytes taken; at least 1
  bool valid = false;
};

// The character whose UTF-8 form starts at pos. A broken sequence is invalid and takes the
// bytes that looked right, so the byte that broke it starts the next character.
DecodedCharacter decodeAt(std::string_view utf8, std::size_t pos) {
  const auto lead = static_cast<std::uint8_t>(utf8[pos]);
  if (lead < 0x80) return {lead, 1, true};
  // Length, first bits and the allowed range of the second byte (which rules out
  // overlong forms, surrogates and code points past U+10FFFF).
  std::size_t length = 0;
  char32_t character = 0;
  std::uint8_t secondLow = 0x80;
  std::uint8_t secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0Fu;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07u;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    return {0, 1, false};  // a stray continuation byte or a lead byte that is never valid
  }
  std::size_t taken = 1;
  for (; taken < length; ++taken) {
    if (pos + taken >= utf8.size()) return {0, taken, false};
    const auto byte = static_cast<std::uint8_t>(utf8[pos + taken]);
    const bool inRange = taken == 1 ? (byte >= secondLow && byte <= secondHigh) : isContinuation(byte);
    if (!inRange) return {0, taken, false};
    character = (character << 6) | (byte & 0x3Fu);
  }
  return {character, length, true};
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Every code-page character lies in the Basic Multilingual Plane.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string utf8ToCodePage(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const DecodedCharacter decoded = decodeAt(utf8, pos);
    out += decoded.valid ? byteOfCharacter(decoded.character) : kUnknown;
    pos += decoded.length;
  }
  return out;
}

std::string typedTextToCodePage(std::string_view utf8, std::size_t& refused) {
  refused = 0;
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const DecodedCharacter decoded = decodeAt(utf8, pos);
    pos += decoded.length;
    const char byte = decoded.valid ? byteOfCharacter(decoded.character) : kUnknown;
    if (byte == kUnknown && decoded.character != static_cast<char32_t>(kUnknown)) {
      ++refused;
      continue;
    }
    out += byte;
  }
  return out;
}

std::string asCodePageText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const DecodedCharacter decoded = decodeAt(bytes, pos);
    if (!decoded.valid) return std::string(bytes);
    const char byte = byteOfCharacter(decoded.character);
    if (byte == kUnknown && decoded.character != static_cast<char32_t>(kUnknown)) return std::string(bytes);
    out += byte;
    pos += decoded.length;
  }
  return out;
}

bool isUtf8Text(std::string_view bytes) {
  bool pastAscii = false;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const DecodedCharacter decoded = decodeAt(bytes, pos);
    if (!decoded.valid) return false;
    pastAscii = pastAscii || decoded.length > 1;
    pos += decoded.length;
  }
  return pastAscii;
}

std::string codePageToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) appendUtf8(out, characterOfByte(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace tromml::platform
