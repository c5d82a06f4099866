#include "game/level_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>

#include "game/level_layout.h"
#include "game/text_end_mask.h"
#include "platform/little_endian.h"
#include "platform/stderr_report.h"

namespace tromml::game {

namespace {

// Records are parsed straight from the file's read buffer, which is kept topped up to at
// least kRecordWindow bytes; a record with a longer text, and the last one of a file that
// ends inside it, are read field by field, which gives the same objects.
constexpr std::size_t kRecordWindow = 256;

// What a file of the largest size can hold, so that neither a count nor a file that grows
// while it is read makes the lists larger than the largest file would.
constexpr std::int32_t kMaxLevelValues = static_cast<std::int32_t>(kMaxLevelFileBytes / kNumberSize);
constexpr std::int32_t kMaxLevelObjects = static_cast<std::int32_t>(kMaxLevelFileBytes / kSmallestRecord);

// isTextEnd as a table, for the scan through a long text.
constexpr auto kTextEnds = [] {
  std::array<bool, 256> ends{};
  for (std::size_t byte = 0; byte < ends.size(); ++byte) ends[byte] = isTextEnd(static_cast<std::uint8_t>(byte));
  return ends;
}();

std::int32_t int32At(const std::uint8_t* bytes) {
  return static_cast<std::int32_t>(platform::readLe32(std::span<const std::uint8_t>(bytes, kNumberSize), 0));
}

// The records appended by appendWholeRecords.
struct AppendedRecords {
  std::size_t bytesUsed = 0;
  std::int32_t count = 0;
  std::int32_t coins = 0;
};

// Fills a newly added object from the record at `record`, whose text is textSize bytes
// long and whose fields begin at `fields`; true for a coin.
[[gnu::always_inline]] inline bool fillObject(const std::uint8_t* record, std::size_t textSize,
                                              const std::uint8_t* fields, LevelObject& object) {
  object.objectNumber = int32At(record);
  // The text is followed by its end and the fields, all in view.
  static_assert(1 + kFieldsAfterText >= ObjectText::kInlineCapacity);
  object.objectText.assignFollowedByMore(
      std::string_view(reinterpret_cast<const char*>(record + kNumberSize), textSize));
  const std::int32_t kind = int32At(fields + kKindAt);
  object.x = int32At(fields + kXAt);
  object.y = int32At(fields + kYAt);
  object.kind = kind;
  object.objectByte = fields[kByteAt];
  object.screen = int32At(fields + kScreenAt);
  return isCoin(kind);
}

// Where the fields of a record begin, after its text's end: CR LF is one text end; a lone
// CR leaves the next byte to x. The byte after the text's end must be in view.
const std::uint8_t* fieldsAfter(const std::uint8_t* textEnd) {
  const std::uint8_t* const fields = textEnd + 1;
  return *textEnd == '\r' && *fields == '\n' ? fields + 1 : fields;
}

// A record with a short text (at most ObjectText::kInlineCapacity bytes) lies whole in at
// most this many bytes.
constexpr std::size_t kShortRecordBytes = kNumberSize + ObjectText::kInlineCapacity + 2 + kFieldsAfterText;
constexpr std::size_t kShortRecordView = std::max(kShortRecordBytes, kNumberSize + kTextEndMaskBytes);

// Fills the object of the record at `record`, whose text is kTextSize bytes long, and
// gives where the next record begins. At least kShortRecordView bytes are in view.
template <std::size_t kTextSize>
const std::uint8_t* fillFromShortRecord(const std::uint8_t* record, LevelObject& object, std::int32_t& coins) {
  static_assert(kTextSize <= ObjectText::kInlineCapacity);
  const std::uint8_t* const fields = fieldsAfter(record + kNumberSize + kTextSize);
  if (fillObject(record, kTextSize, fields, object)) ++coins;
  return fields + kFieldsAfterText;
}

// The objects the list makes room for at once (32 KiB): few enough to be filled while
// still in the cache, enough that making room costs little per object.
constexpr std::size_t kRoomAtOnce = 1024;

// Making room writes the objects for the first time since the list last held them, and
// that memory is slow to come. Asking for the memory of the next room while this one is
// filled keeps the wait out of the loop. The address may lie past the list's storage; a
// prefetch never touches memory.
void prefetchForWriting(const LevelObject* object, std::size_t objectsAhead) {
  const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(object) + objectsAhead * sizeof(LevelObject);
  __builtin_prefetch(reinterpret_cast<const void*>(ahead), 1);
}

// The record at the front of view when its text is short (up to 10 bytes): the object is
// filled and the next record returned; else nothing. Each text length has its own branch:
// the processor predicts that branch and goes on with the next record while this one is
// still being read, where a computed length would make it wait.
[[gnu::always_inline]] inline const std::uint8_t* fillFromShortText(const std::uint8_t* record, LevelObject& object,
                                                                    std::int32_t& coins) {
  // clang-format off
  switch (std::countr_zero(textEndMask(record + kNumberSize))) {
    case 0: return fillFromShortRecord<0>(record, object, coins);
    case 1: return fillFromShortRecord<1>(record, object, coins);
    case 2: return fillFromShortRecord<2>(record, object, coins);
    case 3: return fillFromShortRecord<3>(record, object, coins);
    case 4: return fillFromShortRecord<4>(record, object, coins);
    case 5: return fillFromShortRecord<5>(record, object, coins);
    case 6: return fillFromShortRecord<6>(record, object, coins);
    case 7: return fillFromShortRecord<7>(record, object, coins);
    case 8: return fillFromShortRecord<8>(record, object, coins);
    case 9: return fillFromShortRecord<9>(record, object, coins);
    case 10: return fillFromShortRecord<10>(record, object, coins);
    default: return nullptr;  // a longer text
  }
  // clang-format on
}

// The record at record, whatever its text's length, read only when it lies whole before
// end: the object is filled and the next record returned; else nothing. The scan through
// its text needs no bound, since it begins before lastTextEnd, the last text end in view.
[[gnu::always_inline]] inline const std::uint8_t* fillFromAnyRecord(const std::uint8_t* record, const std::uint8_t* end,
                                                                    const std::uint8_t* lastTextEnd,
                                                                    LevelObject& object, std::int32_t& coins) {
  if (static_cast<std::size_t>(end - record) < kSmallestRecord) return nullptr;
  const std::uint8_t* const text = record + kNumberSize;
  if (text > lastTextEnd) return nullptr;
  const std::uint8_t* textEnd = text;
  while (!kTextEnds[*textEnd]) ++textEnd;
  if (textEnd + 1 == end) return nullptr;  // the fields are not in view
  const std::uint8_t* const fields = fieldsAfter(textEnd);
  if (static_cast<std::size_t>(end - fields) < kFieldsAfterText) return nullptr;
  if (fillObject(record, static_cast<std::size_t>(textEnd - text), fields, object)) ++coins;
  return fields + kFieldsAfterText;
}

// The last text end in bytes, or nothing when they hold none.
const std::uint8_t* lastTextEndIn(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* const begin = bytes.data();
  const std::uint8_t* lastTextEnd = begin + bytes.size();
  while (lastTextEnd != begin && !kTextEnds[lastTextEnd[-1]]) --lastTextEnd;
  return lastTextEnd == begin ? nullptr : lastTextEnd - 1;
}

// Appends the objects of the whole records at the front of bytes, at most maxCount, and
// stops before the first record that does not lie whole in them.
//
// The list makes room for up to kRoomAtOnce objects at once, no more than the bytes could
// hold, and gives back what is left over. Each record begins where the one before ends, so the records are
// found one after the other. A short text's end is found in one vector compare
// (fillFromShortText); a long text, or a record near the end of the view, is read by
// fillFromAnyRecord.
AppendedRecords appendWholeRecords(std::span<const std::uint8_t> bytes, std::int32_t maxCount,
                                   CursorList<LevelObject>& objects) {
  AppendedRecords appended;
  const std::uint8_t* const begin = bytes.data();
  const std::uint8_t* const end = begin + bytes.size();
  const std::uint8_t* const lastTextEnd = lastTextEndIn(bytes);
  if (lastTextEnd == nullptr) return appended;

  const auto room = std::min({static_cast<std::size_t>(maxCount), bytes.size() / kSmallestRecord, kRoomAtOnce});
  if (room == 0) return appended;
  const std::span<LevelObject> added = objects.addMany(room);
  const std::uint8_t* record = begin;
  std::size_t count = 0;
  std::int32_t coins = 0;
  for (; count < room; ++count) {
    LevelObject& object = added[count];
    prefetchForWriting(&object, kRoomAtOnce);
    const std::uint8_t* next = nullptr;
    if (static_cast<std::size_t>(end - record) >= kShortRecordView) next = fillFromShortText(record, object, coins);
    if (next == nullptr) next = fillFromAnyRecord(record, end, lastTextEnd, object, coins);
    if (next == nullptr) break;
    record = next;
  }
  objects.removeMany(room - count);
  appended.bytesUsed = static_cast<std::size_t>(record - begin);
  appended.count = static_cast<std::int32_t>(count);
  appended.coins = coins;
  return appended;
}

// The header and the records that do not lie whole in view, read field by field from the
// file: bytes past its end read as zeros.
struct FileFields {
  platform::Platform& platform;
  platform::FileHandle file;
  float real() { return platform.readFloat(file); }
  std::int32_t int32() { return platform.readInt32(file); }
  std::uint8_t byte() { return platform.readByte(file); }
  std::string text() { return platform.readLine(file); }
};

// The file of the level, or 0 when it cannot be opened or its size is refused.
platform::FileHandle openLevelFile(platform::Platform& platform, const std::string& name) {
  const std::string path = kLevelFolder + name;
  if (platform::refusedForSize(path, platform.fileSize(path), kMaxLevelFileBytes, "level file",
                               "loaded as an empty level")) {
    return platform::FileHandle::kNone;
  }
  return platform.openFileForUpdate(path);
}

}  // namespace

void loadLevel(LevelData& levelData, platform::Platform& platform, const std::string& name) {
  // A refused file reads like a file that failed to open: every read of no file gives 0.
  const platform::FileHandle file = openLevelFile(platform, name);
  loadLevelFromFile(levelData, platform, file);
  platform.closeFile(file);
}

void loadLevelFromFile(LevelData& levelData, platform::Platform& platform, platform::FileHandle file) {
  LevelHeader& header = levelData.level;
  FileFields fields{platform, file};
  readLevelHeader(fields, header);

  // Each value and record is begun only while a byte is left: a count beyond the data
  // stops at the end of the file, while a last record cut short still loads, its missing
  // fields read as zeros.
  const std::int32_t valueCount = std::min(header.valueCount, kMaxLevelValues);
  for (std::int32_t i = 0; i < valueCount && !platform.endOfFile(file); ++i) {
    levelData.levelValues.add() = platform.readInt32(file);
  }
  // The coins are counted over the whole list: those it held before, then each one loaded.
  auto coins = static_cast<std::int32_t>(std::count_if(levelData.levelObjects.begin(), levelData.levelObjects.end(),
                                                       [](const LevelObject& object) { return isCoin(object.kind); }));
  const std::int32_t objectCount = std::min(header.objectCount, kMaxLevelObjects);
  std::int32_t loaded = 0;
  while (loaded < objectCount) {
    const std::span<const std::uint8_t> bytes = platform.peekBytes(file, kRecordWindow);
    if (bytes.empty()) break;  // the end of the file
    // The whole records in view, straight from the read buffer.
    const AppendedRecords appended = appendWholeRecords(bytes, objectCount - loaded, levelData.levelObjects);
    loaded += appended.count;
    coins += appended.coins;
    if (appended.bytesUsed > 0) {
      platform.skipBytes(file, appended.bytesUsed);
      continue;  // the next view begins with the record that did not fit
    }
    // A record longer than the view, or the last one of a file that ends inside it.
    LevelObject& object = levelData.levelObjects.add();
    readLevelRecord(fields, object);
    if (isCoin(object.kind)) ++coins;
    ++loaded;
  }
  header.totalCoins = coins;
}

void clearLevel(LevelData& levelData) {
  levelData.levelValues.clear();
  levelData.levelObjects.clear();
}

}  // namespace tromml::game
