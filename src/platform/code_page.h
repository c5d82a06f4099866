// Conversion between UTF-8 and the game's 8-bit code page (Latin-1 with the Windows
// characters in 0x80-0x9F: the euro sign, typographic quotes, dashes and so on).
// Used by the preference reader for files that begin with a UTF-8 byte-order mark.
#pragma once

#include <string>
#include <string_view>

namespace tromml::platform {

// Each character becomes its code-page byte; "?" for a character the code page lacks and
// for each malformed piece of UTF-8.
std::string utf8ToCodePage(std::string_view utf8);
// Each byte becomes the UTF-8 encoding of its character.
std::string codePageToUtf8(std::string_view text);

}  // namespace tromml::platform
