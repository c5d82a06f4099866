// Byte-string helpers used by the data-file readers. Texts are plain bytes:
// nothing here knows about UTF-8, and every edge below is relied on by a reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tromml::platform {

// Without leading and trailing space characters (0x20 only; tabs stay).
std::string trim(std::string_view text);
// The first / last min(n, length) bytes; empty for n <= 0.
std::string left(std::string_view text, int n);
std::string right(std::string_view text, int n);
// The n-th field (from 1; n below 1 counts as 1) of text split at every occurrence of
// the first byte of separator; "" when text has fewer fields or separator is empty.
std::string stringField(std::string_view text, int n, std::string_view separator);
// 1-based position of needle in text, 0 when absent (case-sensitive). An empty needle gives 0.
int findString(std::string_view text, std::string_view needle);
// "A".."Z" and 0xC0..0xDE moved by 0x20; every other byte unchanged.
std::string lowerCase(std::string_view text);
std::string upperCase(std::string_view text);
// Leading spaces and tabs skipped, optional "+" or "-", then "$" and hexadecimal digits,
// "%" and binary digits, or decimal digits, up to the first other byte. 0 with no digits.
// The result wraps like a 32-bit two's-complement integer; no undefined overflow.
std::int32_t parseNumber(std::string_view text);
// Decimal text with a leading "-" for negatives.
std::string numberToText(std::int32_t value);

}  // namespace tromml::platform
