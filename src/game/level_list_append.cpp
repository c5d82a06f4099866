#include "game/level_list_append.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/level_list.h"
#include "platform/code_page.h"

namespace tromml::game {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// One line of the list as the preference reader splits it: [begin, end) of the text.
struct Line {
  std::size_t begin;
  std::size_t end;
};

std::vector<Line> linesOf(std::string_view text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && isLineEnd(text[at])) ++at;
    const std::size_t begin = at;
    while (at < text.size() && !isLineEnd(text[at])) ++at;
    if (at > begin) lines.push_back({begin, at});
  }
  return lines;
}

// The name of a group header line, or nothing for another line.
std::optional<std::string_view> groupName(std::string_view line) {
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  return line.substr(0, line.find(']'));
}

// The key of a key line (up to "=", less trailing blanks), or nothing.
std::optional<std::string_view> keyName(std::string_view line) {
  while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
  if (line.empty() || line.front() == ';' || line.front() == '[') return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view key = line.substr(0, equals);
  while (!key.empty() && isBlank(key.back())) key.remove_suffix(1);
  return key;
}

// The line end the list uses first; LF for a list without one.
std::string_view lineEndOf(std::string_view text) {
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) return "\n";
  if (text[at] == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
  return "\n";
}

// The number of the value "levels" as the game reads it: blanks, a sign, digits.
struct CountField {
  std::size_t numberBegin = 0;  // where the number's text begins in the list
  std::size_t numberEnd = 0;    // and ends (equal when the value has no number)
  std::int64_t count = 0;
};

CountField countFieldOf(std::string_view list, const Line& line) {
  CountField field;
  std::size_t at = list.find('=', line.begin) + 1;
  while (at < line.end && isBlank(list[at])) ++at;
  field.numberBegin = at;
  bool negative = false;
  if (at < line.end && (list[at] == '+' || list[at] == '-')) {
    negative = list[at] == '-';
    ++at;
  }
  const std::size_t digits = at;
  while (at < line.end && list[at] >= '0' && list[at] <= '9') {
    field.count = std::min<std::int64_t>(field.count * 10 + (list[at] - '0'), std::int64_t{1} << 40);
    ++at;
  }
  field.numberEnd = at > digits ? at : field.numberBegin;
  if (negative) field.count = -field.count;
  return field;
}

// Whether texts are written to the list in UTF-8: when it starts with the byte-order mark
// or its bytes are UTF-8 already (even with characters the code page lacks, which the
// list's reading then keeps as bytes); else in the code page.
bool listInUtf8(std::string_view list) {
  return list.starts_with(platform::kUtf8ByteOrderMark) || platform::isUtf8Text(list);
}

bool holdsLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The list split into lines, with the byte-order mark left out of their texts.
struct ListLines {
  std::string_view list;
  std::size_t textStart;  // past the byte-order mark
  std::vector<Line> lines;

  explicit ListLines(std::string_view whole)
      : list(whole),
        textStart(whole.starts_with(platform::kUtf8ByteOrderMark) ? platform::kUtf8ByteOrderMark.size() : 0),
        lines(linesOf(whole)) {}

  std::string_view text(const Line& line) const {
    const std::size_t begin = std::max(line.begin, textStart);
    return std::string_view(list.data() + begin, line.end - std::min(begin, line.end));
  }
};

// Where the group "general" (the first of the name) and its key "levels" are, when they are.
struct LevelsKey {
  std::optional<std::size_t> generalHeader;  // the index of the group's header line
  std::optional<Line> levelsLine;
};

LevelsKey levelsKeyOf(const ListLines& list) {
  LevelsKey found;
  for (std::size_t i = 0; i < list.lines.size(); ++i) {
    const std::string_view line = list.text(list.lines[i]);
    if (const auto group = groupName(line)) {
      if (found.generalHeader) break;
      if (sameName(*group, "general")) found.generalHeader = i;
      continue;
    }
    if (!found.generalHeader) continue;
    const auto key = keyName(line);
    if (key && sameName(*key, "levels")) {
      found.levelsLine = list.lines[i];
      break;
    }
  }
  return found;
}

bool holdsGroup(const ListLines& list, std::string_view name) {
  return std::any_of(list.lines.begin(), list.lines.end(), [&](const Line& line) {
    const auto group = groupName(list.text(line));
    return group && sameName(*group, name);
  });
}

// The list with "levels" set to numberText (the key added, or the group "general" too, when
// missing) and the new level's group at its end.
std::string listWithLevel(const std::string& list, const ListLines& split, const LevelsKey& key,
                          const CountField& field, const std::string& numberText, std::string_view map,
                          std::string_view desc) {
  const std::string_view lineEnd = lineEndOf(std::string_view(list).substr(split.textStart));
  const bool inUtf8 = listInUtf8(list);
  const auto encoded = [&](std::string_view value) {
    return inUtf8 ? platform::codePageToUtf8(value) : std::string(value);
  };
  std::string result = list;
  if (key.levelsLine) {
    result.replace(field.numberBegin, field.numberEnd - field.numberBegin, numberText);
  } else if (key.generalHeader) {
    result.insert(split.lines[*key.generalHeader].end, std::string(lineEnd) + "levels = " + numberText);
  }
  if (!result.empty() && !isLineEnd(result.back()) && result.size() > split.textStart) result += lineEnd;
  if (!key.generalHeader) {
    result += "[general]";
    result += lineEnd;
    result += "levels = " + numberText;
    result += lineEnd;
  }
  result += lineEnd;
  result += "[" + numberText + "]";
  result += lineEnd;
  result += "map = " + encoded(map);
  result += lineEnd;
  result += "desc = " + encoded(desc);
  result += lineEnd;
  return result;
}

}  // namespace

bool appendToLevelList(std::string& list, std::string_view map, std::string_view desc, std::string& error,
                       std::int32_t* number) {
  if (holdsLineEnd(map) || holdsLineEnd(desc)) {
    error = "the level's name or title holds a line end";
    return false;
  }
  const ListLines split(list);
  const LevelsKey key = levelsKeyOf(split);
  const CountField field = key.levelsLine ? countFieldOf(list, *key.levelsLine) : CountField{};
  const std::int64_t newNumber = std::max<std::int64_t>(field.count, 0) + 1;
  if (newNumber > kMaxLevels) {
    error = "the level list holds as many levels as the game reads";
    return false;
  }
  const std::string numberText = std::to_string(newNumber);
  if (holdsGroup(split, numberText)) {
    error = "the level list has a group [" + numberText + "] already, which the game would read instead";
    return false;
  }
  list = listWithLevel(list, split, key, field, numberText, map, desc);
  if (number != nullptr) *number = static_cast<std::int32_t>(newNumber);
  return true;
}

bool setLevelDescription(std::string& list, std::int32_t number, std::string_view desc, std::string& error) {
  if (holdsLineEnd(desc)) {
    error = "the level's title holds a line end";
    return false;
  }
  const ListLines split(list);
  const std::size_t textStart = split.textStart;
  const std::vector<Line>& lines = split.lines;
  const std::string numberText = std::to_string(number);
  std::optional<std::size_t> header;
  std::optional<Line> descLine;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = split.text(lines[i]);
    if (const auto group = groupName(line)) {
      if (header) break;
      if (sameName(*group, numberText)) header = i;
      continue;
    }
    const auto key = header ? keyName(line) : std::nullopt;
    if (key && sameName(*key, "desc")) {
      descLine = lines[i];
      break;
    }
  }
  if (!header) {
    error = "the level list has no group [" + numberText + "] for the level";
    return false;
  }
  const std::string value = listInUtf8(list) ? platform::codePageToUtf8(desc) : std::string(desc);
  if (descLine) {
    // The value starts after "=" and the blanks that follow it, and runs to the line's end.
    std::size_t at = list.find('=', std::max(descLine->begin, textStart)) + 1;
    while (at < descLine->end && isBlank(list[at])) ++at;
    list.replace(at, descLine->end - at, value);
  } else {
    list.insert(lines[*header].end,
                std::string(lineEndOf(std::string_view(list).substr(textStart))) + "desc = " + value);
  }
  return true;
}

}  // namespace tromml::game
