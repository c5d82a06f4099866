/*
 * Writes a level, with or without a run behind it, as compact bytes and reads it back. Each object
 * starts with a tag byte telling which fields follow; a field that can be foretold from the kind
 * or from the object before is left out. Writer and reader therefore keep the same marks, the last
 * grid cell and the last number, and must update them at the same points. The writer checks the
 * whole level before its first byte, and the reader applies the same checks to each object as it
 * arrives.
 */
#include "game/share_payload.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "game/level_source.h"
#include "game/payload_bytes.h"
#include "platform/code_page.h"

namespace tromml::game {

namespace {

// The tag's layout: bits 0-2 the kind's code, bit 3 off the grid, bits 4, 5 and 6 a number, text
// or byte given, bit 7 always 0.
constexpr std::uint8_t kKindMask = 0x07;
constexpr std::uint8_t kOtherKind = 4;
// Code 4 announces a kind written out in full, so a fifth known kind would take that code away.
static_assert(std::size(kKnownKinds) == kOtherKind, "version 1 codes know four kinds: a new one needs a new version");
constexpr std::uint8_t kOffGrid = 0x08;
constexpr std::uint8_t kNumberGiven = 0x10;
constexpr std::uint8_t kTextGiven = 0x20;
constexpr std::uint8_t kByteGiven = 0x40;
constexpr std::uint8_t kUnusedTagBits = 0x80;
constexpr const char* kMalformed = "the level inside the code is malformed";
constexpr std::int64_t kCellsPerScreen = std::int64_t{kColumnsPerScreen} * kRowsPerScreen;
constexpr std::int64_t kCells = kCellsPerScreen * kMaxMapScreens;

// The kind's place in the game's kinds; kOtherKind for any other.
std::uint8_t kindCode(std::int32_t kind) {
  for (std::uint8_t code = 0; code < std::size(kKnownKinds); ++code) {
    if (kKnownKinds[code].kind == kind) return code;
  }
  return kOtherKind;
}

bool onAScreen(const LevelObject& object) { return object.screen >= 0 && object.screen < kMaxMapScreens; }

// Each bound matters: -32 also divides evenly by 32, and an x past the last column would land on a
// cell of the next row.
bool onGrid(const LevelObject& object) {
  return object.x >= 0 && object.x < kColumnsPerScreen * kCellSize && object.x % kCellSize == 0 && object.y >= 0 &&
         object.y < kRowsPerScreen * kCellSize && object.y % kCellSize == 0 && onAScreen(object);
}

// Counts cells along a row, then down the rows, then across the screens. It holds for objects
// onGrid accepts; column 2 of row 1 on screen 0 is kColumnsPerScreen + 2.
std::int64_t cellOf(const LevelObject& object) {
  return object.screen * kCellsPerScreen + (object.y / kCellSize) * kColumnsPerScreen + object.x / kCellSize;
}

// The code page's control codes: below the space, DEL, and the five bytes the Windows
// characters leave free, which stand for the control codes of their numbers.
bool notInTitles(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would all count as below 0x20
  // without this cast.
  const auto byte = static_cast<std::uint8_t>(c);
  return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D ||
         c == '\\';
}

bool badTextByte(char c) { return c == '\0' || c == '\n' || c == '\r'; }

// Used in writing and reading, so both keep the same limits. Position is free within a screen, and
// the index counts from 0 while the message counts from 1.
std::string objectProblem(const LevelObject& object, std::size_t index) {
  const std::string which = "object " + std::to_string(index + 1);
  if (!onAScreen(object))
    return which + " stands on screen " + std::to_string(object.screen) + ", beyond a shared level's " +
           std::to_string(kMaxMapScreens) + " screens";
  const std::string_view text = object.objectText.view();
  if (text.size() > kMaxSharedTextBytes)
    return which + " has a text longer than " + std::to_string(kMaxSharedTextBytes) + " bytes";
  if (std::any_of(text.begin(), text.end(), badTextByte)) return which + " has a line end in its text";
  return "";
}

// --- writing ------------------------------------------------------------------------------

struct WriteMarks {
  // Both marks start at 0, so the first grid object is measured from cell 0 and a first object
  // numbered 1 needs no number.
  std::int64_t lastCell = 0;
  std::int32_t lastNumber = 0;
};

void putObject(std::vector<std::uint8_t>& out, const LevelObject& object, WriteMarks& marks) {
  const std::uint8_t kind = kindCode(object.kind);
  const bool grid = onGrid(object);
  // Adding as unsigned lets the largest number wrap to the smallest instead of overflowing; the
  // reader foretells the number in the same way.
  const bool numberGiven =
      object.objectNumber != static_cast<std::int32_t>(static_cast<std::uint32_t>(marks.lastNumber) + 1);
  // The reader fills an omitted text from kindText, so changing a kind's text there would change
  // levels in codes already made.
  const bool textGiven = object.objectText.view() != kindText(object.kind);
  std::uint8_t tag = kind;
  if (!grid) tag |= kOffGrid;
  if (numberGiven) tag |= kNumberGiven;
  if (textGiven) tag |= kTextGiven;
  if (object.objectByte != 0) tag |= kByteGiven;
  // The fields after the tag have a fixed order: kind, position, number, text, byte. readObject
  // takes them in that order.
  out.push_back(tag);
  if (kind >= kOtherKind) putVarint(out, zigzag(object.kind));
  if (grid) {
    // The distance from the last grid cell, with -64 to 63 fitting in one byte. An object one cell
    // further right writes 2; with a known kind, the next number, its usual text and a zero byte
    // it takes two bytes in all.
    putVarint(out, zigzag(static_cast<std::int32_t>(cellOf(object) - marks.lastCell)));
    marks.lastCell = cellOf(object);
  } else {
    putVarint(out, zigzag(object.x));
    putVarint(out, zigzag(object.y));
    // No zigzag is needed, as objectProblem has already refused negative screens.
    putVarint(out, static_cast<std::uint32_t>(object.screen));
  }
  if (numberGiven) putVarint(out, zigzag(object.objectNumber));
  if (textGiven) putBytes(out, object.objectText.view());
  if (object.objectByte != 0) out.push_back(object.objectByte);
  marks.lastNumber = object.objectNumber;
}

// --- reading ------------------------------------------------------------------------------

struct ReadMarks {
  std::int64_t lastCell = 0;
  std::int32_t lastNumber = 0;
};

// One object as its tag says; false when the tag or the cell is not one a writer makes.
bool readObject(PayloadReader& in, LevelObject& object, ReadMarks& marks) {
  const std::uint8_t tag = in.byte();
  const std::uint8_t kind = tag & kKindMask;
  // Kind codes 5 to 7 and the top bit are refused, as no writer sets them.
  if ((tag & kUnusedTagBits) != 0 || kind > kOtherKind) return false;
  object.kind = kind == kOtherKind ? unzigzag(in.varint()) : kKnownKinds[kind].kind;
  if ((tag & kOffGrid) != 0) {
    object.x = unzigzag(in.varint());
    object.y = unzigzag(in.varint());
    // A value past the signed range turns negative here, and objectProblem then refuses the
    // screen.
    object.screen = static_cast<std::int32_t>(in.varint());
  } else {
    // The sum is made in 64 bits, so even the largest step cannot overflow before the range check.
    const std::int64_t cell = marks.lastCell + unzigzag(in.varint());
    if (cell < 0 || cell >= kCells) return false;
    // Off-grid objects leave this mark alone, as in putObject.
    marks.lastCell = cell;
    object.screen = static_cast<std::int32_t>(cell / kCellsPerScreen);
    object.y = static_cast<std::int32_t>(cell % kCellsPerScreen / kColumnsPerScreen * kCellSize);
    // The inverse of cellOf. The column needs no screen taken off first, because a screen's cell
    // count is a multiple of its columns.
    object.x = static_cast<std::int32_t>(cell % kColumnsPerScreen * kCellSize);
  }
  object.objectNumber = (tag & kNumberGiven) != 0
                            ? unzigzag(in.varint())
                            : static_cast<std::int32_t>(static_cast<std::uint32_t>(marks.lastNumber) + 1);
  // The usual text depends on the kind, so the kind must be decoded by now.
  object.objectText.assign((tag & kTextGiven) != 0 ? in.bytes(kMaxSharedTextBytes) : kindText(object.kind));
  object.objectByte = (tag & kByteGiven) != 0 ? in.byte() : 0;
  marks.lastNumber = object.objectNumber;
  // One test at the end is enough: a failed reader stays failed and gives zeros, which do no harm
  // on the way here.
  return !in.failed();
}

// The title and the objects; the reason when they are refused. What follows them is left
// to the caller.
std::string readLevel(PayloadReader& in, std::size_t payloadSize, SharedLevel& level) {
  // The payload's size is only an outer bound. The real limit is checked after conversion, since a
  // character can take more bytes in UTF-8 than in the code page.
  const std::string_view utf8Title = in.bytes(payloadSize);
  std::size_t refused = 0;
  level.title = platform::typedTextToCodePage(utf8Title, refused);
  if (refused > 0) return "the level's title has a character the game's code page lacks";
  if (std::string problem = titleProblem(level.title); !problem.empty()) return problem;
  const std::uint32_t count = in.varint();
  if (count > kMaxSharedObjects) return "the level has more than " + std::to_string(kMaxSharedObjects) + " objects";
  // Every object takes at least its tag byte, so a count the payload cannot hold is not
  // believed before the objects are there.
  level.objects.reserve(std::min<std::size_t>(count, payloadSize));
  ReadMarks marks;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!readObject(in, level.objects.emplace_back(), marks)) return kMalformed;
    if (std::string problem = objectProblem(level.objects.back(), i); !problem.empty()) return problem;
  }
  // Catches a title or count that failed to read: both come back empty or 0, the loop does not
  // run, and nothing earlier has complained.
  return in.failed() ? kMalformed : "";
}

}  // namespace

// Expects the title in the game's code page, where a byte is a character; an empty title passes.
std::string titleProblem(std::string_view title) {
  if (title.size() > kMaxTitleLength)
    return "the title is longer than " + std::to_string(kMaxTitleLength) + " characters";
  if (std::any_of(title.begin(), title.end(), notInTitles)) return "the title holds a backslash or a control character";
  return "";
}

std::optional<std::vector<std::uint8_t>> writeSharedPayload(const SharedLevel& level, std::string& reason) {
  reason = titleProblem(level.title);
  if (level.objects.size() > kMaxSharedObjects)
    reason = "the level has more than " + std::to_string(kMaxSharedObjects) + " objects";
  // Stops at the first problem and is skipped when there already is one. putObject relies on these
  // checks having passed.
  for (std::size_t i = 0; i < level.objects.size() && reason.empty(); ++i) reason = objectProblem(level.objects[i], i);
  if (!reason.empty()) return std::nullopt;
  std::vector<std::uint8_t> out;
  putBytes(out, platform::codePageToUtf8(level.title));
  putVarint(out, static_cast<std::uint32_t>(level.objects.size()));
  WriteMarks marks;
  for (const LevelObject& object : level.objects) putObject(out, object, marks);
  return out;
}

bool readSharedPayload(std::span<const std::uint8_t> payload, SharedLevel& level, std::string& reason) {
  level = SharedLevel{};
  PayloadReader in(payload);
  reason = readLevel(in, payload.size(), level);
  // Bytes left over are refused here, so a challenge's payload cannot pass as a plain level.
  if (reason.empty() && !in.atEnd()) {
    reason = std::string(kMalformed) + ": bytes follow the level, and only a challenge's code holds more than a level";
  }
  if (reason.empty()) return true;
  // Drops the objects read before the fault, so the caller never gets half a level.
  level = SharedLevel{};
  return false;
}

std::optional<std::vector<std::uint8_t>> writeChallengePayload(const SharedLevel& level, const Run& run,
                                                               std::string& reason) {
  std::optional<std::vector<std::uint8_t>> out = writeSharedPayload(level, reason);
  if (!out) return std::nullopt;
  reason = runProblem(run);
  if (!reason.empty()) return std::nullopt;
  // The run follows the level with no mark or length between them; the reader finds it where the
  // last object ends.
  putRun(*out, run);
  return out;
}

// The result speaks for the level alone: a bad run leaves run empty and its cause in runReason,
// and the level stays usable.
bool readChallengePayload(std::span<const std::uint8_t> payload, SharedLevel& level, std::optional<Run>& run,
                          std::string& runReason, std::string& reason) {
  level = SharedLevel{};
  run.reset();
  PayloadReader in(payload);
  reason = readLevel(in, payload.size(), level);
  if (!reason.empty()) {
    level = SharedLevel{};
    return false;
  }
  run.emplace();
  runReason = readRun(in, *run);
  if (runReason.empty() && !in.atEnd()) runReason = "the run inside the code is malformed";
  // readRun can leave steps behind when it refuses, so the run is dropped whole.
  if (!runReason.empty()) run.reset();
  return true;
}

}  // namespace tromml::game
