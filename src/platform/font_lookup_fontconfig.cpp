// Face names to font files through fontconfig, with its substitutions and fallbacks.
#include <fontconfig/fontconfig.h>

#include "platform/font_lookup.h"

namespace tromml::platform {

// Asks fontconfig for the font that best matches a face name and hands back its path and face
// index. init loads the configuration once, State holds it until the destructor, and find returns
// false before that. The patterns find makes are freed before it returns.
struct FontLookup::State {
  FcConfig* config = nullptr;
};

FontLookup::FontLookup() : state_(std::make_unique<State>()) {}

FontLookup::~FontLookup() {
  if (state_->config != nullptr) FcConfigDestroy(state_->config);
}

bool FontLookup::init() {
  if (state_->config == nullptr) state_->config = FcInitLoadConfigAndFonts();
  return state_->config != nullptr;
}

bool FontLookup::find(const std::string& face, FontFile& found) const {
  if (state_->config == nullptr) return false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(face.c_str()));
  if (pattern == nullptr) return false;
  // FcFontMatch needs both substitutions done first: the configuration's rules, then defaults for
  // what is still unset.
  FcConfigSubstitute(state_->config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(state_->config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  FcChar8* file = nullptr;
  int index = 0;
  const bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr;
  if (ok) {
    // The string belongs to match, so it is copied before match is destroyed.
    found.path = reinterpret_cast<const char*>(file);
    found.index = FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
  }
  FcPatternDestroy(match);
  return ok;
}

}  // namespace tromml::platform
