// Face names to the font files the browser page ships in its own file system.
#include <sys/stat.h>

#include "platform/font_lookup.h"
#include "platform/shipped_fonts.h"

namespace tromml::platform {

namespace {
constexpr const char* kFontFolder = "/fonts/";
}

struct FontLookup::State {};

FontLookup::FontLookup() : state_(std::make_unique<State>()) {}
FontLookup::~FontLookup() = default;

bool FontLookup::init() { return true; }

bool FontLookup::find(const std::string& face, FontFile& found) const {
  const std::string path = kFontFolder + shippedFontFor(face);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  found.path = path;
  found.index = 0;
  return true;
}

}  // namespace tromml::platform
