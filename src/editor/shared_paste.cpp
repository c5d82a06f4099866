/*
 * Turns clipboard text into a new level in separate steps: decode the share code, derive a free
 * file name from the title, and fill the editor's state. The first two only return values. The
 * editor is changed by the last alone, so a code that fails to decode leaves it as it was.
 */
#include "editor/shared_paste.h"

#include "editor/editor_title.h"
#include "editor/level_names.h"

namespace tromml::editor {

namespace {

// Tested after a letter is appended, so a stem can run over: 39 characters, then "_" and "ae",
// make 42.
constexpr std::size_t kLongestName = 40;

// The letters of a title's character in a file name: itself for a-z and 0-9, lower case
// for A-Z, the spelling of the umlauts and sharp s of the code page; nothing otherwise.
std::string_view spelling(char c, char (&one)[2]) {
  // Where char is signed, 0xE4 would be negative and match no case below.
  const auto byte = static_cast<unsigned char>(c);
  if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
    one[0] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // This view points into the caller's buffer, which must outlive it.
    return std::string_view(one, 1);
  }
  switch (byte) {
    case 0xC4:
    case 0xE4:
      return "ae";
    case 0xD6:
    case 0xF6:
      return "oe";
    case 0xDC:
    case 0xFC:
      return "ue";
    case 0xDF:
      return "ss";
    default:
      return "";
  }
}

std::string stemOf(std::string_view title) {
  std::string stem;
  bool gap = false;
  for (const char c : title) {
    char one[2] = {};
    const std::string_view letters = spelling(c, one);
    if (letters.empty()) {
      gap = !stem.empty();
      continue;
    }
    // Written only once another letter follows, so runs collapse and none trails: "Ab - 1!" gives
    // "ab_1".
    if (gap) stem += '_';
    gap = false;
    stem += letters;
    if (stem.size() >= kLongestName) break;
  }
  return stem.empty() ? "geteilt" : stem;
}

}  // namespace

std::optional<game::SharedLevel> pastedLevel(std::string_view clipboard, std::string& reason) {
  const std::string_view code = game::shareCodeIn(clipboard);
  if (code.empty()) {
    reason =
        "the clipboard gave no text: it holds none, or one too long to come through it at once (a share code "
        "has at most " +
        std::to_string(game::kMaxShareCodeChars) + " characters)";
    return std::nullopt;
  }
  game::SharedLevel level;
  if (!game::decodeShareCode(code, level, reason)) return std::nullopt;
  return level;
}

std::string levelNameForTitle(std::string_view title, const std::vector<std::string>& listed) {
  const std::string stem = stemOf(title);
  std::string name = stem + ".lvl";
  for (int n = 2; !levelNameFree(name, listed); ++n) {
    // Built from the stem each time, so suffixes don't pile up: "ab_2.lvl", then "ab_3.lvl".
    name = stem + "_" + std::to_string(n) + ".lvl";
  }
  return name;
}

void takeSharedLevel(EditorState& editor, const game::SharedLevel& level) {
  editor.document.level.addAll(level.objects);
  editor.view.screens = editor.document.level.usedScreens();
  editor.document.title = level.title;
  editor.document.titleChanged = true;
  showTitle(editor);
}

}  // namespace tromml::editor
