// Conversion between UTF-8 and the game's 8-bit code page (Latin-1 with the Windows
// characters in 0x80-0x9F: the euro sign, typographic quotes, dashes and so on).
// The game keeps its text in the code page; the conversions happen where text meets the
// outside: reading data files (preference reader, resource list), drawing text (fonts)
// and naming files (file_names).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tromml::platform {

// The mark a UTF-8 file may start with; it is no part of the file's text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Each character becomes its code-page byte; "?" for a character the code page lacks and
// for each malformed piece of UTF-8.
std::string utf8ToCodePage(std::string_view utf8);
// Typed text: each character the code page holds becomes its byte; a character it lacks,
// and each malformed piece of UTF-8, is left out and counted in `refused`.
std::string typedTextToCodePage(std::string_view utf8, std::size_t& refused);
// Bytes read from a data file as the game's text: UTF-8 whose every character the code
// page holds becomes its code-page text; anything else (text already in the code page,
// broken UTF-8, or characters the code page lacks) stays the bytes it is. Plain ASCII is
// the same either way.
std::string asCodePageText(std::string_view bytes);
// True when the bytes are well-formed UTF-8 and hold at least one character past ASCII:
// text that is UTF-8, whether or not the code page holds its characters.
bool isUtf8Text(std::string_view bytes);
// Each byte becomes the UTF-8 encoding of its character.
std::string codePageToUtf8(std::string_view text);

}  // namespace tromml::platform
