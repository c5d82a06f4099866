// A level's title: its description in the level list up to the first backslash. What
// follows, from the backslash on, are the description's further lines ("\n" in the file),
// which nothing shows. The level's banner, the editor's title field, chooser and status
// line, and the play-test all take the title from here.
#pragma once

#include <string>
#include <string_view>

namespace tromml::game {

inline constexpr char kTitleEnd = '\\';

inline std::string levelTitle(std::string_view desc) { return std::string(desc.substr(0, desc.find(kTitleEnd))); }

// The description after its title, from the backslash on; empty when it has none.
inline std::string_view afterTitle(std::string_view desc) {
  const std::size_t end = desc.find(kTitleEnd);
  return end == std::string_view::npos ? std::string_view() : desc.substr(end);
}

}  // namespace tromml::game
