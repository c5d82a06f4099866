// Byte-string helpers for the data-file readers (resource list, style sheet, level flow).
// Every function works on raw bytes; see text.h for the exact edges each reader relies on.
#include "platform/text.h"

#include <algorithm>
#include <cstddef>

namespace tromml::platform {

namespace {

constexpr char kSpace = ' ';

// Hexadecimal letters get a value whatever base is being read, so the caller must compare the
// result with its own base.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Unsigned 8-bit view of a byte in a std::string.
unsigned byteOf(char c) { return static_cast<unsigned char>(c); }

}  // namespace

std::string trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kSpace);
  return std::string(text.substr(first, last - first + 1));
}

std::string left(std::string_view text, int n) {
  if (n <= 0) return {};
  return std::string(text.substr(0, std::min<std::size_t>(static_cast<std::size_t>(n), text.size())));
}

std::string right(std::string_view text, int n) {
  if (n <= 0) return {};
  // Clamping keeps the subtraction below from wrapping: for "abc" and n = 5 the start is 0.
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), text.size());
  return std::string(text.substr(text.size() - count));
}

// Steps over n - 1 separators, then copies up to the next one or the end. Adjacent separators
// enclose an empty field: in "a,,b" split at a comma, field 2 is empty and field 3 is "b". A
// missing field 4 gives the same empty result.
std::string stringField(std::string_view text, int n, std::string_view separator) {
  if (separator.empty()) return {};
  const char sep = separator.front();
  const int wanted = std::max(n, 1);
  std::size_t start = 0;
  for (int field = 1; field < wanted; ++field) {
    const std::size_t at = text.find(sep, start);
    if (at == std::string_view::npos) return {};
    // After a trailing separator this equals text.size(), which substr still accepts and answers
    // with an empty field.
    start = at + 1;
  }
  const std::size_t end = text.find(sep, start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

int findString(std::string_view text, std::string_view needle) {
  // find would report an empty needle at offset 0, which would come out as position 1.
  if (needle.empty()) return 0;
  const std::size_t at = text.find(needle);
  if (at == std::string_view::npos) return 0;
  // Texts longer than an int can count are not data files the game reads.
  return at < static_cast<std::size_t>(INT32_MAX) ? static_cast<int>(at + 1) : 0;
}

std::string lowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    const unsigned b = byteOf(c);
    // The comparison needs the unsigned value: where char is signed, 0xC0 would be negative and
    // miss the range.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE)) c = static_cast<char>(b + 0x20);
  }
  return result;
}

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    const unsigned b = byteOf(c);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE)) c = static_cast<char>(b - 0x20);
  }
  return result;
}

std::int32_t parseNumber(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;

  bool negative = false;
  // The sign is read before the base mark, so "-$10" gives -16, while "$-10" stops at the minus
  // and gives 0.
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }

  std::uint32_t base = 10;
  if (pos < text.size() && text[pos] == '$') {
    base = 16;
    ++pos;
  } else if (pos < text.size() && text[pos] == '%') {
    base = 2;
    ++pos;
  }

  // Unsigned arithmetic wraps by definition, which gives the 32-bit two's-complement result.
  std::uint32_t value = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = digitValue(text[pos]);
    // "%102" ends at the 2 and gives 2, the value of binary 10.
    if (digit < 0 || static_cast<std::uint32_t>(digit) >= base) break;
    value = value * base + static_cast<std::uint32_t>(digit);
  }
  // For "-2147483648" the value is its own negation in 32 bits and converts to the lowest int32.
  // Without a sign, "4294967295" gives -1.
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

std::string numberToText(std::int32_t value) { return std::to_string(value); }

}  // namespace tromml::platform
