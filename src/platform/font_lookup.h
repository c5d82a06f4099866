// Which font file serves a face name ("Arial", "Liberation Sans:bold"). On the desktop
// fontconfig answers (so "Arial" finds a metric-compatible face, and an unknown name its
// fallback face); in the browser the answer comes from the few font files the page ships.
// Called by the font store (fonts.cpp) when it opens a font.
#pragma once

#include <memory>
#include <string>

namespace tromml::platform {

struct FontFile {
  std::string path;
  long index = 0;  // the face within a file that holds several
};

class FontLookup {
 public:
  FontLookup();
  ~FontLookup();
  FontLookup(const FontLookup&) = delete;
  FontLookup& operator=(const FontLookup&) = delete;

  // Loads what finding needs; false when nothing can be found.
  bool init();
  // The file for the face (a name, optionally ":bold"); false when there is none.
  bool find(const std::string& face, FontFile& found) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tromml::platform
