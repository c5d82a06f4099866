/*
 * Reads and writes text level maps and converts them to and from lists of placed objects. parseMap
 * cuts the text into lines and takes them in a fixed order: header lines, the block of grid rows,
 * object lines. mapObjects flattens grid and extras into one list, and mapFromObjects rebuilds a
 * map from such a list, sending what the grid cannot show to the extras. While parsing, lines and
 * words are views into the caller's text; the LevelMap gets copies.
 */
#include "tools/level_map.h"

#include <algorithm>
#include <charconv>

namespace tromml::tools {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLegend =
    "; Tromml level map: '#' ground, 'o' coin, 'g' grass, 'r' grass-right, '.' empty, "
    "'@' start\n";

// The legend, written at the top of every map, names each kind's character.
constexpr bool legendNamesEveryKind() {
  for (const game::KnownKind& known : game::kKnownKinds) {
    // The quotes and the blank are part of the search, so a letter inside a word does not count:
    // for a kind drawn as 'o' the legend must hold the quoted 'o' followed by a space.
    const char quoted[] = {'\'', known.cell, '\'', ' '};
    if (kLegend.find(std::string_view(quoted, sizeof quoted)) == std::string_view::npos) return false;
  }
  return true;
}
static_assert(legendNamesEveryKind(), "a kind's map character is missing from the legend");

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The text's lines, without their LF or CR LF ends.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // A final line end adds no empty line: "a\n" gives one line, "a\n\n" gives two.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool isSkipped(std::string_view line) {
  const std::string_view trimmed = trimBlanks(line);
  return trimmed.empty() || trimmed.front() == ';';
}

bool parseInt32(std::string_view word, std::int32_t& value) {
  // from_chars takes a minus sign but no plus, so a leading plus is dropped first. The end check
  // below refuses trailing characters, as in "12x", and a number outside 32 bits sets error.
  if (!word.empty() && word.front() == '+') word.remove_prefix(1);
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc() && end == word.data() + word.size();
}

std::vector<std::string_view> splitWords(std::string_view text) {
  std::vector<std::string_view> words;
  for (;;) {
    text = trimBlanks(text);
    if (text.empty()) return words;
    const std::size_t end = text.find_first_of(" \t");
    words.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return words;
    text.remove_prefix(end);
  }
}

bool parseKind(std::string_view word, std::int32_t& kind) {
  // Names are tried first, then plain numbers, so an object line can also hold a kind that the
  // table does not know. formatMap writes kinds as numbers and relies on this.
  for (const game::KnownKind& known : game::kKnownKinds) {
    if (word == known.text) {
      kind = known.kind;
      return true;
    }
  }
  return parseInt32(word, kind);
}

std::string lineError(std::size_t index, const std::string& message) {
  return "line " + std::to_string(index + 1) + ": " + message;
}

// Checks the grid rows that start at lines[first] and stores them in map.
bool parseGrid(const std::vector<std::string_view>& lines, std::size_t first, LevelMap& map, std::string& error) {
  if (lines.size() - first < static_cast<std::size_t>(kRowsPerScreen)) {
    error = lineError(first, "the map needs " + std::to_string(kRowsPerScreen) + " rows");
    return false;
  }
  // The first row sets the width for the whole grid: 64 characters make two screens. Blank lines
  // are not skipped inside the grid, so one between two rows fails the width test below.
  const std::size_t width = lines[first].size();
  if (width == 0 || width % kColumnsPerScreen != 0 ||
      width / kColumnsPerScreen > static_cast<std::size_t>(kMaxMapScreens)) {
    error = lineError(first,
                      "a row must be 32 characters per screen, up to " + std::to_string(kMaxMapScreens) + " screens");
    return false;
  }
  map.screens = static_cast<int>(width / kColumnsPerScreen);
  for (int row = 0; row < kRowsPerScreen; ++row) {
    const std::size_t index = first + static_cast<std::size_t>(row);
    const std::string_view line = lines[index];
    if (line.size() != width) {
      error = lineError(index, "every row must be as wide as the first");
      return false;
    }
    for (std::size_t column = 0; column < width; ++column) {
      if (kindOfCell(line[column]) < 0) {
        error = lineError(index, std::string("unknown map character '") + line[column] + "'");
        return false;
      }
      const bool atStart = row == kStartRow && column == static_cast<std::size_t>(kStartColumn);
      if (line[column] == kStartCell && !atStart) {
        error = lineError(index, "'@' marks the start cell (column 4, row 8) only");
        return false;
      }
    }
    map.rows.emplace_back(line);
  }
  return true;
}

bool parseObjectLine(std::string_view value, MapObject& object) {
  const std::vector<std::string_view> words = splitWords(value);
  return words.size() == 4 && parseKind(words[0], object.kind) && parseInt32(words[1], object.x) &&
         parseInt32(words[2], object.y) && parseInt32(words[3], object.screen);
}

}  // namespace

char LevelMap::cell(int screen, int column, int row) const {
  // Screens lie side by side in one string, so column 3 of screen 1 is character 35. The caller
  // must keep all three arguments in range.
  return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(screen * kColumnsPerScreen + column)];
}

std::int32_t kindOfCell(char cell) {
  if (cell == kEmptyCell || cell == kStartCell) return 0;
  for (const game::KnownKind& known : game::kKnownKinds) {
    if (cell == known.cell) return known.kind;
  }
  return -1;
}

bool parseMap(std::string_view text, LevelMap& map, std::string& error) {
  map = LevelMap{};
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  const std::vector<std::string_view> lines = splitLines(text);

  // Header lines "key = value" until the first line without "=": the grid.
  std::size_t index = 0;
  for (; index < lines.size(); ++index) {
    if (isSkipped(lines[index])) continue;
    // The first '=' splits the line, so a description may hold more of them. A repeated desc line
    // replaces the earlier one.
    const std::size_t equals = lines[index].find('=');
    if (equals == std::string_view::npos) break;
    const std::string_view key = trimBlanks(lines[index].substr(0, equals));
    if (key != "desc") {
      error = lineError(index, "unknown header line '" + std::string(key) + "'");
      return false;
    }
    map.desc = trimBlanks(lines[index].substr(equals + 1));
  }
  if (index == lines.size()) {
    error = "the map has no grid";
    return false;
  }
  // Success means that kRowsPerScreen lines exist from index on, so the step past them below ends
  // at lines.size() at the latest.
  if (!parseGrid(lines, index, map, error)) return false;

  // After the grid: object lines.
  for (index += kRowsPerScreen; index < lines.size(); ++index) {
    if (isSkipped(lines[index])) continue;
    const std::size_t equals = lines[index].find('=');
    MapObject object;
    if (equals == std::string_view::npos || trimBlanks(lines[index].substr(0, equals)) != "object" ||
        !parseObjectLine(lines[index].substr(equals + 1), object)) {
      error = lineError(index, "expected 'object = <kind> <x> <y> <screen>' after the grid");
      return false;
    }
    map.extras.push_back(object);
  }
  return true;
}

std::string formatMap(const LevelMap& map) {
  std::string text(kLegend);
  text += "desc = " + map.desc + "\n";
  for (const std::string& row : map.rows) text += row + "\n";
  for (const MapObject& object : map.extras) {
    text += "object = " + std::to_string(object.kind) + " " + std::to_string(object.x) + " " +
            std::to_string(object.y) + " " + std::to_string(object.screen) + "\n";
  }
  return text;
}

std::vector<MapObject> mapObjects(const LevelMap& map) {
  std::vector<MapObject> objects;
  for (int screen = 0; screen < map.screens; ++screen) {
    for (int row = 0; row < kRowsPerScreen; ++row) {
      for (int column = 0; column < kColumnsPerScreen; ++column) {
        const std::int32_t kind = kindOfCell(map.cell(screen, column, row));
        // Positions count in pixels within the screen: with 32-pixel cells, column 3 gives x = 96
        // on any screen.
        if (kind > 0) objects.push_back({kind, column * kCellSize, row * kCellSize, screen});
      }
    }
  }
  objects.insert(objects.end(), map.extras.begin(), map.extras.end());
  return objects;
}

LevelMap mapFromObjects(const std::vector<MapObject>& objects) {
  const auto fitsGrid = [](const MapObject& object) {
    // The sign tests matter because -32 % 32 is 0: without them x = -32 would pass as column -1.
    // With 32-pixel cells x = 64 is column 2, while x = 70 goes to an object line.
    return cellOfKind(object.kind) != 0 && object.screen >= 0 && object.screen < kMaxMapScreens && object.x >= 0 &&
           object.x % kCellSize == 0 && object.x / kCellSize < kColumnsPerScreen && object.y >= 0 &&
           object.y % kCellSize == 0 && object.y / kCellSize < kRowsPerScreen;
  };
  LevelMap map;
  // The width must be known before the rows are made, hence two passes over the objects. Those off
  // the grid do not widen it.
  for (const MapObject& object : objects) {
    if (fitsGrid(object)) map.screens = std::max(map.screens, object.screen + 1);
  }
  map.rows.assign(kRowsPerScreen, std::string(static_cast<std::size_t>(map.screens * kColumnsPerScreen), kEmptyCell));
  for (const MapObject& object : objects) {
    if (fitsGrid(object)) {
      char& cell = map.rows[static_cast<std::size_t>(object.y / kCellSize)]
                           [static_cast<std::size_t>(object.screen * kColumnsPerScreen + object.x / kCellSize)];
      // The first object on a cell gets it; a later one on the same cell falls through to the
      // extras, so none is lost.
      if (cell == kEmptyCell) {
        cell = cellOfKind(object.kind);
        continue;
      }
    }
    map.extras.push_back(object);
  }
  // Marked last: an '@' set earlier would make the cell look taken and push an object there into
  // the extras. screens is at least 1, so the cell exists.
  char& start = map.rows[kStartRow][kStartColumn];
  if (start == kEmptyCell) start = kStartCell;
  return map;
}

}  // namespace tromml::tools
