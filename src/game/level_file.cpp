#include "game/level_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/stderr_report.h"

namespace tromml::game {

namespace {

// Records are parsed straight from the file's read buffer, which is kept topped up to at
// least kRecordWindow bytes; a record with a longer text, and the last one of a file that
// ends inside it, are read field by field, which gives the same objects.
constexpr std::size_t kRecordWindow = 256;
constexpr std::size_t kNumberSize = 4;
constexpr std::size_t kFieldsAfterText = 17;  // x, y, kind, the byte and the screen

// What a file of the largest size can hold, so that neither a count nor a file that grows
// while it is read makes the lists larger than the largest file would.
constexpr std::int32_t kMaxLevelValues = static_cast<std::int32_t>(kMaxLevelFileBytes / kNumberSize);
constexpr std::int32_t kMaxLevelObjects =
    static_cast<std::int32_t>(kMaxLevelFileBytes / (kNumberSize + 1 + kFieldsAfterText));

constexpr bool isTextEnd(std::uint8_t byte) {
  return byte == 0 || byte == '\n' || byte == '\r';
}

// The little-endian number in the four bytes from at.
std::int32_t int32At(std::span<const std::uint8_t> bytes, std::size_t at) {
  const std::uint8_t* p = bytes.data() + at;
  const std::uint32_t bits = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                             (std::uint32_t{p[3]} << 24);
  return static_cast<std::int32_t>(bits);
}

// Where the fields of a record lie, counted from the record's first byte.
struct RecordLayout {
  std::size_t textEnd = 0;  // the text's terminator
  std::size_t fields = 0;   // x, the first field after the text
  std::size_t size() const { return fields + kFieldsAfterText; }
};

// The layout of the record at the front of bytes, or nothing when it does not lie whole
// in them.
std::optional<RecordLayout> locateRecord(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kNumberSize + 1 + kFieldsAfterText) return std::nullopt;
  std::size_t textEnd = kNumberSize;
  while (textEnd < bytes.size() && !isTextEnd(bytes[textEnd])) ++textEnd;
  if (textEnd == bytes.size()) return std::nullopt;
  RecordLayout layout;
  layout.textEnd = textEnd;
  layout.fields = textEnd + 1;
  // CR LF is one text end; a lone CR leaves the next byte to x. Either way that byte is
  // in view whenever the fields are.
  if (bytes[textEnd] == '\r' && layout.fields < bytes.size() && bytes[layout.fields] == '\n') ++layout.fields;
  if (bytes.size() < layout.size()) return std::nullopt;
  return layout;
}

void fillFromRecord(std::span<const std::uint8_t> bytes, const RecordLayout& layout, LevelObject& object) {
  object.objectNumber = int32At(bytes, 0);
  // The text is followed by its end and the 17 bytes of the fields, all in view.
  static_assert(1 + kFieldsAfterText >= ObjectText::kInlineCapacity);
  object.objectText.assignFollowedByMore(
      std::string_view(reinterpret_cast<const char*>(bytes.data() + kNumberSize), layout.textEnd - kNumberSize));
  object.x = int32At(bytes, layout.fields);
  object.y = int32At(bytes, layout.fields + 4);
  object.kind = int32At(bytes, layout.fields + 8);
  object.objectByte = bytes[layout.fields + 12];
  object.screen = int32At(bytes, layout.fields + 13);
}

// Loading a big level is bound by writing the objects out. Asking for the memory of an
// object some way ahead, while this one is parsed, keeps those writes from stalling the
// parse. The address may lie past the list's end; a prefetch never touches memory.
constexpr std::uintptr_t kPrefetchAhead = 32 * sizeof(LevelObject);

void prefetchForWriting(const LevelObject* object) {
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(object) + kPrefetchAhead), 1);
}

void readRecordByFields(platform::Platform& platform, platform::FileHandle file, LevelObject& object) {
  object.objectNumber = platform.readInt32(file);
  object.objectText = platform.readLine(file);
  object.x = platform.readInt32(file);
  object.y = platform.readInt32(file);
  object.kind = platform.readInt32(file);
  object.objectByte = platform.readByte(file);
  object.screen = platform.readInt32(file);
}

}  // namespace

bool isSafeLevelName(const std::string& name) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    const std::size_t end = slash == std::string::npos ? name.size() : slash;
    if (name.compare(start, end - start, "..") == 0) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// The file of the level, or 0 when its name or its size is refused.
platform::FileHandle openLevelFile(platform::Platform& platform, const std::string& name) {
  if (!isSafeLevelName(name)) return 0;
  const std::string path = kLevelFolder + name;
  if (platform::refusedForSize(path, platform.fileSize(path), kMaxLevelFileBytes, "level file",
                               "loaded as an empty level")) {
    return 0;
  }
  return platform.openFileForUpdate(path);
}

void loadLevel(LevelData& levelData, platform::Platform& platform, const std::string& name) {
  // A refused file reads like a file that failed to open: every read of handle 0 gives 0.
  const platform::FileHandle file = openLevelFile(platform, name);
  loadLevelFromFile(levelData, platform, file);
  platform.closeFile(file);
}

void loadLevelFromFile(LevelData& levelData, platform::Platform& platform, platform::FileHandle file) {
  LevelHeader& header = levelData.level;
  header.headerReal = platform.readFloat(file);
  header.headerNumber1 = platform.readInt32(file);
  header.headerNumber2 = platform.readInt32(file);
  header.headerNumber3 = platform.readInt32(file);
  header.headerNumber4 = platform.readInt32(file);
  header.valueCount = platform.readInt32(file);
  header.objectCount = platform.readInt32(file);
  header.headerNumber5 = platform.readInt32(file);

  // Each value and record is begun only while a byte is left: a count beyond the data
  // stops at the end of the file, while a last record cut short still loads, its missing
  // fields read as zeros.
  const std::int32_t valueCount = std::min(header.valueCount, kMaxLevelValues);
  for (std::int32_t i = 0; i < valueCount && !platform.endOfFile(file); ++i) {
    levelData.levelValues.add() = platform.readInt32(file);
  }
  // The coins are counted over the whole list: those it held before, then each one loaded.
  auto coins = static_cast<std::int32_t>(std::count_if(levelData.levelObjects.begin(), levelData.levelObjects.end(),
                                                       [](const LevelObject& object) { return object.kind == kCoin; }));
  const std::int32_t objectCount = std::min(header.objectCount, kMaxLevelObjects);
  std::int32_t loaded = 0;
  while (loaded < objectCount) {
    const std::span<const std::uint8_t> bytes = platform.peekBytes(file, kRecordWindow);
    if (bytes.empty()) break;  // the end of the file
    // The whole records in view, straight from the read buffer.
    std::size_t used = 0;
    while (loaded < objectCount) {
      const std::span<const std::uint8_t> record = bytes.subspan(used);
      const std::optional<RecordLayout> layout = locateRecord(record);
      if (!layout) break;
      LevelObject& object = levelData.levelObjects.add();
      prefetchForWriting(&object);
      fillFromRecord(record, *layout, object);
      if (object.kind == kCoin) ++coins;
      ++loaded;
      used += layout->size();
    }
    if (used > 0) {
      platform.skipBytes(file, used);
      continue;  // the next view begins with the record that did not fit
    }
    // A record longer than the view, or the last one of a file that ends inside it.
    LevelObject& object = levelData.levelObjects.add();
    readRecordByFields(platform, file, object);
    if (object.kind == kCoin) ++coins;
    ++loaded;
  }
  header.totalCoins = coins;
}

void clearLevel(LevelData& levelData) {
  levelData.levelValues.clear();
  levelData.levelObjects.clear();
}

}  // namespace tromml::game
