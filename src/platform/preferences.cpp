// The preference-file reader behind the level list. The whole file is parsed at open into
// groups of key lines; group names are indexed so that a list of thousands of levels is
// read in time proportional to its size. Rules of the syntax:
//   - an optional UTF-8 byte-order mark; with it, values are handed out in the 8-bit code
//     page and the names asked for are turned into UTF-8 before they are compared;
//     without it, a file in UTF-8 that the code page can hold is read as its code-page
//     text, and any other file as the bytes it holds;
//   - lines end at LF or CR, blank lines are ignored, leading spaces and tabs are skipped;
//   - ";" first: a comment; "[" first: a group header named up to the first "]";
//   - otherwise "key = value"; a line without "=" is not a key line and is ignored;
//   - names compare without regard to the case of A-Z; the first group and key of a name win.
#include "platform/preferences.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/stderr_report.h"

namespace tromml::platform {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Names compare ignoring the case of A-Z only, so they are stored and looked up lowered.
std::string lowerAsciiLetters(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// Optional blanks and sign, then decimal digits; the rest is ignored. A number beyond the
// 32-bit range saturates at the nearest limit.
std::int32_t parseInteger(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                      : std::numeric_limits<std::int32_t>::max();
  std::int64_t magnitude = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    magnitude = std::min<std::int64_t>(magnitude * 10 + (text[pos] - '0'), limit);
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

class PreferenceFile {
 public:
  static constexpr int kLinesBeforeFirstGroup = 0;

  explicit PreferenceFile(std::span<const std::uint8_t> bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string codePageText;
    if (text.starts_with(kUtf8ByteOrderMark)) {
      utf8_ = true;
      text.remove_prefix(kUtf8ByteOrderMark.size());
    } else {
      // UTF-8 without the mark, as editors on Linux save it, is read as the code page's text.
      codePageText = asCodePageText(text);
      text = codePageText;
    }
    groups_.emplace_back();  // the key lines before the first header
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = pos;
      while (end < text.size() && !isLineEnd(text[end])) ++end;
      parseLine(text.substr(pos, end - pos));
      pos = end;
      while (pos < text.size() && isLineEnd(text[pos])) ++pos;
    }
  }

  // The index of the first group with that name, or -1; "" is the part before any header.
  int findGroup(const std::string& name) const {
    if (name.empty()) return kLinesBeforeFirstGroup;
    const auto it = groupIndex_.find(lowerAsciiLetters(asFileText(name)));
    return it == groupIndex_.end() ? -1 : it->second;
  }

  // The value of the first key line with that key in the group, or nullptr.
  const std::string* findValue(int group, const std::string& key) const {
    if (group < 0 || static_cast<std::size_t>(group) >= groups_.size()) return nullptr;
    const std::string wanted = lowerAsciiLetters(asFileText(key));
    for (const Entry& entry : groups_[static_cast<std::size_t>(group)]) {
      if (entry.key == wanted) return &entry.value;
    }
    return nullptr;
  }

 private:
  struct Entry {
    std::string key;    // lowered A-Z, as in the file otherwise
    std::string value;  // without surrounding blanks, in the code page
  };
  using Group = std::vector<Entry>;

  // A name asked for by the game, in the encoding of the file's names.
  std::string asFileText(const std::string& name) const { return utf8_ ? codePageToUtf8(name) : name; }

  void parseLine(std::string_view line) {
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == ';') return;
    if (line.front() == '[') {
      line.remove_prefix(1);
      const std::string_view name = line.substr(0, line.find(']'));
      groups_.emplace_back();
      groupIndex_.try_emplace(lowerAsciiLetters(name), static_cast<int>(groups_.size() - 1));
      return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;  // no "=": not a key line, ignored
    const std::string_view value = trimBlanks(line.substr(equals + 1));
    groups_.back().push_back(Entry{lowerAsciiLetters(trimBlanks(line.substr(0, equals))),
                                   utf8_ ? utf8ToCodePage(value) : std::string(value)});
  }

  bool utf8_ = false;
  std::vector<Group> groups_;
  std::unordered_map<std::string, int> groupIndex_;  // lowered name -> first group of that name
};

Preferences::Preferences() = default;
Preferences::~Preferences() = default;

bool Preferences::openPreferences(const std::string& path) {
  // A file over the limit is refused here, unread; the read's own limit only stops a file
  // that grows while it is read.
  const bool tooLarge = fileSizeOf(path) > static_cast<std::int64_t>(kMaxPreferenceFileBytes);
  if (tooLarge) {
    reportRefused(path + ": larger than " + std::to_string(kMaxPreferenceFileBytes >> 20) + " MiB, not read");
  }
  const auto bytes = tooLarge ? std::nullopt : readWholeFile(path, kMaxPreferenceFileBytes);
  if (!bytes) {
    closePreferences();
    return false;
  }
  return openPreferenceBytes(*bytes);
}

bool Preferences::openPreferenceBytes(std::span<const std::uint8_t> bytes) {
  file_ = std::make_unique<PreferenceFile>(bytes);
  group_ = PreferenceFile::kLinesBeforeFirstGroup;
  groupFound_ = true;
  return true;
}

bool Preferences::selectPreferenceGroup(const std::string& group) {
  const int index = file_ ? file_->findGroup(group) : -1;
  groupFound_ = index >= 0;
  group_ = index;
  return groupFound_;
}

std::int32_t Preferences::readPreferenceInteger(const std::string& key, std::int32_t defaultValue) {
  const std::string* value = (file_ && groupFound_) ? file_->findValue(group_, key) : nullptr;
  return value ? parseInteger(*value) : defaultValue;
}

std::string Preferences::readPreferenceString(const std::string& key, const std::string& defaultValue) {
  const std::string* value = (file_ && groupFound_) ? file_->findValue(group_, key) : nullptr;
  return value ? *value : defaultValue;
}

void Preferences::closePreferences() {
  file_.reset();
  group_ = -1;
  groupFound_ = false;
}

}  // namespace tromml::platform
