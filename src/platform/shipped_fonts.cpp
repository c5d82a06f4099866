/*
 * Picks a shipped font file for a face name. The text before the first colon selects a family by
 * exact match after lower-casing and trimming, and the text after it decides between bold and
 * regular. A name that matches no table entry keeps the fallback family.
 */
#include "platform/shipped_fonts.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tromml::platform {

namespace {

// Every file named in kFamilies and kFallback must also be listed here, since shippedFontFor
// promises one of these.
constexpr std::array<const char*, 8> kFiles = {
    "LiberationSans-Regular.ttf",
    "LiberationSans-Bold.ttf",
    "LiberationSerif-Regular.ttf",
    "LiberationSerif-Bold.ttf",
    "LiberationMono-Regular.ttf",
    "LiberationMono-Bold.ttf",
    "DejaVuSans.ttf",
    "DejaVuSans-Bold.ttf",
};

struct Family {
  const char* name;  // lower case
  const char* regular;
  const char* bold;
};

// The names fontconfig's metric aliases give a Liberation face; every other name falls back
// to DejaVu Sans.
constexpr std::array<Family, 12> kFamilies = {{
    {"liberation sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    {"arial", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    {"helvetica", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    {"arimo", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    {"liberation serif", "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"},
    {"times new roman", "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"},
    {"times", "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"},
    {"tinos", "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"},
    {"liberation mono", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"},
    {"courier new", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"},
    {"courier", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"},
    {"cousine", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"},
}};
constexpr Family kFallback = {"", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

std::string lowerTrimmed(std::string text) {
  // tolower is undefined for negative values, so bytes pass through it as unsigned char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto first = text.find_first_not_of(' ');
  // An empty or blank text has to leave here, because substr with npos as its start throws.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::span<const char* const> shippedFontFiles() { return kFiles; }

std::string shippedFontFor(const std::string& face) {
  const auto colon = face.find(':');
  // Without a colon the length is npos, which takes the whole name.
  const std::string family = lowerTrimmed(face.substr(0, colon));
  // The colon test must come first, as substr(npos) would throw. "Arial:Bold Italic" becomes
  // ":bold italic", which contains "bold"; so does ":semibold".
  const bool bold = colon != std::string::npos && lowerTrimmed(face.substr(colon)).find("bold") != std::string::npos;
  const Family* chosen = &kFallback;
  for (const Family& known : kFamilies) {
    if (family == known.name) chosen = &known;
  }
  return bold ? chosen->bold : chosen->regular;
}

}  // namespace tromml::platform
